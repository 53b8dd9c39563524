#include "auth/hashing_queue.h"

#include "core/api_error.h"

#include <algorithm>

namespace velmora {

namespace {
// About two hashes' time at the interactive cost; the client's next try usually finds a turn.
constexpr int retryAfterSeconds = 1;
} // namespace

HashingQueue::HashingQueue(std::size_t running, std::size_t waiting)
    : maxRunning_(std::max<std::size_t>(1, running))
    , maxWaiting_(waiting) {}

HashingQueue::Turn::Turn(HashingQueue& queue)
    : queue_(queue) {
    std::unique_lock lock(queue_.mutex_);
    if (queue_.running_ >= queue_.maxRunning_) {
        if (queue_.waiting_ >= queue_.maxWaiting_)
            throw ApiError::busy(retryAfterSeconds);
        ++queue_.waiting_;
        queue_.freed_.wait(lock, [this] { return queue_.running_ < queue_.maxRunning_; });
        --queue_.waiting_;
    }
    ++queue_.running_;
}

HashingQueue::Turn::~Turn() {
    {
        const std::lock_guard lock(queue_.mutex_);
        --queue_.running_;
    }
    queue_.freed_.notify_one();
}

} // namespace velmora
