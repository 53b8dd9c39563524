#include "auth/totp.h"

#include "core/tokens.h"

#include <array>
#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace velmora {

namespace {

std::string encodeComponent(const std::string& text) {
    return boost::urls::encode(text, boost::urls::unreserved_chars);
}

} // namespace

std::string Totp::code(std::string_view secret, std::int64_t step, int digits) {
    std::array<unsigned char, 8> counter{};
    for (int i = 7; i >= 0; --i) {
        counter[std::size_t(i)] = static_cast<unsigned char>(step & 0xff);
        step >>= 8;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int macLength = 0;
    HMAC(EVP_sha1(), secret.data(), int(secret.size()), counter.data(), counter.size(), mac.data(),
         &macLength);
    const unsigned offset = mac[macLength - 1] & 0x0f;
    const std::uint32_t binary = (std::uint32_t(mac[offset] & 0x7f) << 24) |
                                 (std::uint32_t(mac[offset + 1]) << 16) |
                                 (std::uint32_t(mac[offset + 2]) << 8) | std::uint32_t(mac[offset + 3]);
    std::uint32_t modulus = 1;
    for (int i = 0; i < digits; ++i)
        modulus *= 10;
    std::string out = std::to_string(binary % modulus);
    return std::string(std::size_t(digits) - out.size(), '0') + out;
}

std::optional<std::int64_t> Totp::match(std::string_view secret, std::string_view candidate, std::int64_t now,
                                        std::int64_t lastUsedStep) {
    const std::int64_t current = stepAt(now);
    for (std::int64_t step : {current - 1, current, current + 1}) {
        if (step > lastUsedStep && Tokens::equal(code(secret, step), candidate))
            return step;
    }
    return std::nullopt;
}

std::string Totp::uri(std::string_view issuer, std::string_view account, std::string_view base32Secret) {
    const std::string label = encodeComponent(std::string(issuer) + ":" + std::string(account));
    return "otpauth://totp/" + label + "?secret=" + std::string(base32Secret) +
           "&issuer=" + encodeComponent(std::string(issuer)) + "&algorithm=SHA1&digits=6&period=30";
}

} // namespace velmora
