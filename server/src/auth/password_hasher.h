#pragma once

#include "auth/hashing_queue.h"
#include "core/server_options.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// Argon2id through libsodium; the encoded hash carries its own salt and cost.
class PasswordHasher {
public:
    // `atOnce` hashes run together, `waiting` more may queue; beyond that hash() and verify() throw
    // ApiError::busy.
    PasswordHasher(PasswordCost cost, std::size_t atOnce, std::size_t waiting);

    std::string hash(std::string_view password) const;
    bool verify(std::string_view encoded, std::string_view password) const;
    // Spends the same time as a verification, so unknown addresses cannot be told apart by timing.
    void burn(std::string_view password) const;

private:
    PasswordCost cost_;
    // Each hash holds memLimit bytes; a burst of sign-ins must not multiply that by the thread count.
    std::unique_ptr<HashingQueue> queue_;
    std::string dummy_;
};

} // namespace velmora
