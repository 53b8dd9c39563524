#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velmora {

// At most `limit` events per key in any `window` seconds, counted in memory.
class SlidingWindowLimit {
public:
    SlidingWindowLimit(std::size_t limit, std::int64_t window);

    // Seconds until the key may have one more event; 0 when it may have one now.
    std::int64_t wait(const std::string& key, std::int64_t now);
    void note(const std::string& key, std::int64_t now);
    // wait() and, when it is 0, note() in one step; answers the wait.
    std::int64_t admit(const std::string& key, std::int64_t now);

private:
    std::int64_t waitLocked(const std::string& key, std::int64_t now);
    // Forgets events that left the window, so that idle keys cannot grow the table without end.
    void prune(std::int64_t now);

    const std::size_t limit_;
    const std::int64_t window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<std::int64_t>> events_;
};

} // namespace velmora
