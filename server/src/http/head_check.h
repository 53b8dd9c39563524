#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

// Judges a request's head (request line and header lines) from its raw bytes, before the parser
// stores anything: too long or too many lines are refused at once, and the forms the parser would
// tolerate but that two readers may split differently (bare LF, folded lines, a space before the
// colon) are refused outright.
class HeadCheck {
public:
    static constexpr std::size_t maxHeaderLines = 100;
    static constexpr std::size_t maxHeadBytes = 64 * 1024;
    // The request line and each header line.
    static constexpr std::size_t maxLineBytes = 8 * 1024;

    enum class Verdict { Incomplete, Complete, TargetTooLong, TooLarge, Malformed };

    // `bytes` is everything received so far, from the request line on; each call goes on from
    // the last whole line it saw. What follows the head (a body) is not looked at.
    Verdict inspect(std::string_view bytes);

private:
    static bool wellFormedField(std::string_view line);

    std::size_t start_ = 0;
    std::size_t lines_ = 0;
};

} // namespace velmora
