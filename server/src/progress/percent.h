#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// The progress figures' percentages: one decimal, written with the Romanian decimal comma.
class Percent {
public:
    static double rounded(double value);
    // 0 when there is nothing to count.
    static double of(std::int64_t part, std::int64_t whole);
    // 45 or 45,5: one decimal only when there is one.
    static std::string text(double value);
};

} // namespace velmora
