#include "core/sliding_window_limit.h"

namespace velmora {

namespace {
// Keys kept before idle ones are swept.
constexpr std::size_t sweepAbove = 4096;
} // namespace

SlidingWindowLimit::SlidingWindowLimit(std::size_t limit, std::int64_t window)
    : limit_(limit)
    , window_(window) {}

void SlidingWindowLimit::prune(std::int64_t now) {
    if (events_.size() <= sweepAbove)
        return;
    for (auto it = events_.begin(); it != events_.end();)
        it = it->second.empty() || it->second.back() + window_ <= now ? events_.erase(it) : std::next(it);
}

std::int64_t SlidingWindowLimit::waitLocked(const std::string& key, std::int64_t now) {
    prune(now);
    const auto it = events_.find(key);
    if (it == events_.end())
        return 0;
    auto& times = it->second;
    while (!times.empty() && times.front() + window_ <= now)
        times.pop_front();
    if (times.size() < limit_)
        return 0;
    // The oldest event that must leave the window before one more fits.
    return times[times.size() - limit_] + window_ - now;
}

std::int64_t SlidingWindowLimit::wait(const std::string& key, std::int64_t now) {
    const std::lock_guard lock(mutex_);
    return waitLocked(key, now);
}

void SlidingWindowLimit::note(const std::string& key, std::int64_t now) {
    const std::lock_guard lock(mutex_);
    events_[key].push_back(now);
}

std::int64_t SlidingWindowLimit::admit(const std::string& key, std::int64_t now) {
    const std::lock_guard lock(mutex_);
    const auto wait = waitLocked(key, now);
    if (wait == 0)
        events_[key].push_back(now);
    return wait;
}

} // namespace velmora
