#include "http/head_check.h"

namespace velmora {

HeadCheck::Verdict HeadCheck::inspect(std::string_view bytes) {
    for (;;) {
        const std::size_t end = bytes.find('\n', start_);
        // Judged the same whether the line has ended or not, so that where the bytes were split
        // on arrival changes nothing.
        const std::size_t lineBytes = (end == std::string_view::npos ? bytes.size() : end) - start_;
        if (lineBytes > maxLineBytes + 1)
            return lines_ == 0 ? Verdict::TargetTooLong : Verdict::TooLarge;
        if (end == std::string_view::npos)
            return bytes.size() > maxHeadBytes ? Verdict::TooLarge : Verdict::Incomplete;
        if (end + 1 > maxHeadBytes)
            return Verdict::TooLarge;
        if (end == start_ || bytes[end - 1] != '\r')
            return Verdict::Malformed;
        const std::string_view line = bytes.substr(start_, end - 1 - start_);
        // Empty lines before the request line are ignored, as clients may send one after a body.
        if (line.empty() && lines_ == 0) {
            start_ = end + 1;
            continue;
        }
        if (line.empty())
            return Verdict::Complete;
        if (lines_ > 0 && !wellFormedField(line))
            return Verdict::Malformed;
        // The request line plus at most maxHeaderLines fields.
        if (++lines_ > maxHeaderLines + 1)
            return Verdict::TooLarge;
        start_ = end + 1;
    }
}

bool HeadCheck::wellFormedField(std::string_view line) {
    // A line starting with white space continues the previous one (obsolete folding).
    if (line.front() == ' ' || line.front() == '\t')
        return false;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    const char last = line[colon - 1];
    return last != ' ' && last != '\t';
}

} // namespace velmora
