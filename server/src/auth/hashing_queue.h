#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace velmora {

// Admits at most `running` password hashes at once and lets at most `waiting` more wait for a turn.
// Past that a caller is refused at once (503 with Retry-After): each waiting caller holds a request
// thread, so an unbounded queue would let a burst of sign-ins take every thread from cheap requests.
class HashingQueue {
public:
    HashingQueue(std::size_t running, std::size_t waiting);

    // Runs `work` on the calling thread once a turn is free; throws ApiError::busy when full.
    template <typename Work> auto run(Work&& work) {
        const Turn turn(*this);
        return work();
    }

private:
    class Turn {
    public:
        explicit Turn(HashingQueue& queue);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        HashingQueue& queue_;
    };

    std::size_t maxRunning_;
    std::size_t maxWaiting_;
    std::size_t running_ = 0;
    std::size_t waiting_ = 0;
    std::mutex mutex_;
    std::condition_variable freed_;
};

} // namespace velmora
