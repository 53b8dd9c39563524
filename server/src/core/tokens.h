#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// Random opaque tokens and the hashes under which they are stored.
class Tokens {
public:
    // 256 random bits, URL-safe base64 without padding.
    static std::string random();
    // n random decimal digits (e-mailed codes).
    static std::string digits(std::size_t n);
    // SHA-256 of the token, hex; tokens are high-entropy so no key is needed.
    static std::string hash(std::string_view token);
    static bool equal(std::string_view a, std::string_view b);
};

} // namespace velmora
