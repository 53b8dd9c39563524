// Authenticator secrets and codes as a user or a stored row might hold them.
// Input: 8 bytes "now", 8 bytes "last used step", then "secret\ncode" as text.
#include "auth/base32.h"
#include "auth/totp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using velmora::Base32;
using velmora::Totp;

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

std::int64_t take(std::string_view& in) {
    std::int64_t value = 0;
    const std::size_t n = std::min(in.size(), sizeof value);
    std::memcpy(&value, in.data(), n);
    in.remove_prefix(n);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::int64_t now = take(in);
    const std::int64_t lastUsed = take(in);
    const auto cut = std::min(in.find('\n'), in.size());
    const std::string_view text = in.substr(0, cut);
    const std::string_view candidate = in.substr(std::min(cut + 1, in.size()));

    require(Base32::decode(Base32::encode(in)) == std::string(in), "base32 does not give the bytes back");
    const auto secret = Base32::decode(text);
    if (!secret)
        return 0;
    require(Base32::decode(Base32::encode(*secret)) == *secret, "base32 does not give a secret back");

    const std::string code = Totp::code(*secret, Totp::stepAt(now));
    require(code.size() == 6 &&
                std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }),
            "a code that is not six digits");
    if (const auto step = Totp::match(*secret, candidate, now, lastUsed)) {
        require(*step > lastUsed && *step >= Totp::stepAt(now) - 1 && *step <= Totp::stepAt(now) + 1,
                "a match outside the allowed steps");
        require(Totp::code(*secret, *step) == candidate, "a match whose code differs");
    }
    require(Totp::match(*secret, code, now, Totp::stepAt(now) - 2).has_value(),
            "the current code is refused");
    Totp::uri("Velmora", candidate, text);
    return 0;
}
