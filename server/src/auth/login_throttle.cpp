#include "auth/login_throttle.h"

#include <utility>

namespace velmora {

namespace {
// Entries kept before idle ones are swept, so unknown addresses cannot grow the table without end.
constexpr std::size_t sweepAbove = 4096;
} // namespace

LoginThrottle::Guess::Guess(LoginThrottle& throttle, std::string address)
    : throttle_(&throttle)
    , address_(std::move(address)) {}

LoginThrottle::Guess::Guess(Guess&& other) noexcept
    : throttle_(other.throttle_)
    , address_(std::move(other.address_)) {
    other.throttle_ = nullptr;
}

LoginThrottle::Guess::~Guess() {
    if (throttle_)
        throttle_->release(address_);
}

bool LoginThrottle::Guess::fail(std::int64_t now) {
    auto& t = *std::exchange(throttle_, nullptr);
    const std::lock_guard lock(t.mutex_);
    auto& e = t.entries_[address_];
    --e.pending;
    t.expire(e, now);
    ++e.failures;
    e.lastFailure = now;
    if (e.failures < t.maxFailures_ || e.lockedUntil > now)
        return false;
    e.failures = 0;
    e.lockedUntil = now + t.lockSeconds_;
    return true;
}

bool LoginThrottle::Guess::succeed(std::int64_t now) {
    auto& t = *std::exchange(throttle_, nullptr);
    const std::lock_guard lock(t.mutex_);
    auto& e = t.entries_[address_];
    --e.pending;
    t.expire(e, now);
    if (e.lockedUntil > now)
        return false;
    e.failures = 0;
    return true;
}

LoginThrottle::LoginThrottle(int maxFailures, std::int64_t lockSeconds)
    : maxFailures_(maxFailures)
    , lockSeconds_(lockSeconds) {}

void LoginThrottle::expire(Entry& e, std::int64_t now) const {
    if (e.lockedUntil != 0 && e.lockedUntil <= now)
        e.lockedUntil = 0;
    if (e.failures > 0 && e.lastFailure + lockSeconds_ <= now)
        e.failures = 0;
}

void LoginThrottle::prune(std::int64_t now) {
    if (entries_.size() <= sweepAbove)
        return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& e = it->second;
        expire(e, now);
        it = e.failures == 0 && e.pending == 0 && e.lockedUntil == 0 ? entries_.erase(it) : std::next(it);
    }
}

std::optional<LoginThrottle::Guess> LoginThrottle::admit(const std::string& address, std::int64_t now) {
    const std::lock_guard lock(mutex_);
    prune(now);
    auto& e = entries_[address];
    expire(e, now);
    if (e.lockedUntil > now || e.failures + e.pending >= maxFailures_)
        return std::nullopt;
    ++e.pending;
    return Guess(*this, address);
}

bool LoginThrottle::locked(const std::string& address, std::int64_t now) {
    const std::lock_guard lock(mutex_);
    const auto it = entries_.find(address);
    if (it == entries_.end())
        return false;
    expire(it->second, now);
    return it->second.lockedUntil > now;
}

void LoginThrottle::clear(const std::string& address) {
    const std::lock_guard lock(mutex_);
    const auto it = entries_.find(address);
    if (it == entries_.end())
        return;
    it->second.failures = 0;
    it->second.lockedUntil = 0;
}

void LoginThrottle::release(const std::string& address) {
    const std::lock_guard lock(mutex_);
    --entries_[address].pending;
}

} // namespace velmora
