#include "core/romanian_count.h"

namespace velmora {

std::string countWords(std::int64_t n, const char* singular, const char* plural) {
    // "de" goes after every number whose last two digits are 00 or 20 to 99, except 0 itself.
    const auto lastTwo = n < 0 ? -(n % 100) : n % 100;
    const bool takesDe = n != 0 && (lastTwo == 0 || lastTwo >= 20);
    return std::to_string(n) + (takesDe ? " de " : " ") + (n == 1 || n == -1 ? singular : plural);
}

} // namespace velmora
