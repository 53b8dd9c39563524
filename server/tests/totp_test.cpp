#include "auth/base32.h"
#include "auth/totp.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct Vector {
    std::int64_t time;
    const char* code;
};

// RFC 6238 appendix B, SHA-1 rows, truncated to 6 digits.
const Vector rfcVectors[] = {
    {59, "287082"},         {1111111109, "081804"}, {1111111111, "050471"},
    {1234567890, "005924"}, {2000000000, "279037"}, {20000000000, "353130"},
};

const std::string seed = "12345678901234567890";

} // namespace

TEST(Totp, MatchesRfc6238Vectors) {
    for (const auto& v : rfcVectors)
        EXPECT_EQ(Totp::code(seed, Totp::stepAt(v.time)), v.code) << "time " << v.time;
    EXPECT_EQ(Totp::code(seed, Totp::stepAt(59), 8), "94287082");
}

TEST(Totp, AcceptsOneStepEitherWayLaterThanTheLastUsedOne) {
    const std::int64_t now = 1111111111;
    const auto step = Totp::stepAt(now);
    struct Case {
        std::int64_t offset; // of the code's step from the current one
        std::int64_t lastUsed;
        bool accepted;
    };
    const Case table[] = {
        {-2, 0, false},  {-1, 0, true},         {0, 0, true},         {1, 0, true},
        {2, 0, false},   {-1, step - 1, false}, {0, step - 1, true},  {0, step, false},
        {1, step, true}, {0, step + 1, false},  {1, step + 1, false},
    };
    for (const auto& c : table) {
        const auto expected = c.accepted ? std::optional(step + c.offset) : std::nullopt;
        EXPECT_EQ(Totp::match(seed, Totp::code(seed, step + c.offset), now, c.lastUsed), expected)
            << "T" << std::showpos << c.offset << ", last used T" << c.lastUsed - step;
    }
}

TEST(Base32, RoundTripsAndReadsAuthenticatorForms) {
    EXPECT_EQ(Base32::encode(seed), "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");
    EXPECT_EQ(Base32::decode("gezd gnbv gy3t qojq gezd gnbv gy3t qojq"), seed);
    EXPECT_EQ(Base32::encode("f"), "MY");
    EXPECT_EQ(Base32::decode("MY======"), "f");
    EXPECT_FALSE(Base32::decode("GEZ1"));
}

TEST(Totp, UriNamesIssuerAccountAndSecret) {
    const auto uri = Totp::uri("Velmora", "ana@example.test", "ABC234");
    EXPECT_EQ(uri.rfind("otpauth://totp/Velmora%3Aana%40example.test?secret=ABC234&issuer=Velmora", 0), 0u)
        << uri;
}
