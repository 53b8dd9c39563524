#include "auth/password_hasher.h"

#include <sodium.h>
#include <stdexcept>

namespace velmora {

PasswordHasher::PasswordHasher(PasswordCost cost, std::size_t atOnce, std::size_t waiting)
    : cost_(cost)
    , queue_(std::make_unique<HashingQueue>(atOnce, waiting)) {
    dummy_ = hash("velmora-dummy-password");
}

std::string PasswordHasher::hash(std::string_view password) const {
    char out[crypto_pwhash_STRBYTES];
    const int rc = queue_->run([&] {
        return crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit,
                                     crypto_pwhash_ALG_ARGON2ID13);
    });
    if (rc != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool PasswordHasher::verify(std::string_view encoded, std::string_view password) const {
    const std::string copy(encoded);
    return queue_->run(
        [&] { return crypto_pwhash_str_verify(copy.c_str(), password.data(), password.size()) == 0; });
}

void PasswordHasher::burn(std::string_view password) const {
    verify(dummy_, password);
}

} // namespace velmora
