#include "progress/percent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

double Percent::rounded(double value) {
    return std::round(value * 10) / 10;
}

double Percent::of(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? rounded(100.0 * double(part) / double(whole)) : 0;
}

std::string Percent::text(double value) {
    char text[32];
    if (value == std::floor(value))
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    std::string result = text;
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

} // namespace velmora
