#include "http/head_check.h"

namespace velmora {

HeadCheck::Verdict HeadCheck::inspect(std::string_view bytes) {
    for (;;) {
        const std::size_t end = bytes.find('\n', start_);
        if (end == std::string_view::npos) {
            if (bytes.size() - start_ <= maxLineBytes && bytes.size() <= maxHeadBytes)
                return Verdict::Incomplete;
            return lines_ == 0 ? Verdict::TargetTooLong : Verdict::TooLarge;
        }
        if (end == start_ || bytes[end - 1] != '\r')
            return Verdict::Malformed;
        const std::string_view line = bytes.substr(start_, end - 1 - start_);
        if (line.size() > maxLineBytes)
            return lines_ == 0 ? Verdict::TargetTooLong : Verdict::TooLarge;
        if (end + 1 > maxHeadBytes)
            return Verdict::TooLarge;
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
