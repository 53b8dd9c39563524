#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// RFC 6238 time-based codes: HMAC-SHA1, 30-second steps, 6 digits.
class Totp {
public:
    static constexpr std::int64_t stepSeconds = 30;

    static std::int64_t stepAt(std::int64_t unixSeconds) { return unixSeconds / stepSeconds; }
    static std::string code(std::string_view secret, std::int64_t step, int digits = 6);
    // The step (T-1, T or T+1, for clocks a little apart) whose code equals the given one and is later
    // than lastUsedStep.
    static std::optional<std::int64_t> match(std::string_view secret, std::string_view code, std::int64_t now,
                                             std::int64_t lastUsedStep);
    static std::string uri(std::string_view issuer, std::string_view account, std::string_view base32Secret);
};

} // namespace velmora
