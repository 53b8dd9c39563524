#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace velmora {

// Password guesses per address. A guess is reserved before its password is checked, so a burst of
// parallel guesses cannot outrun the lock: at most `maxFailures` guesses are ever checked until the
// lock has run out. Addresses without an account are counted the same way.
class LoginThrottle {
public:
    // One admitted guess; ends as a failure, a success, or (when dropped unresolved) not at all.
    class Guess {
    public:
        Guess(LoginThrottle& throttle, std::string address);
        Guess(Guess&& other) noexcept;
        Guess(const Guess&) = delete;
        Guess& operator=(const Guess&) = delete;
        Guess& operator=(Guess&&) = delete;
        ~Guess();

        // Answers true when this failure locked the address.
        bool fail(std::int64_t now);
        // Answers false when the address was locked while this guess was being checked.
        bool succeed(std::int64_t now);

    private:
        LoginThrottle* throttle_;
        std::string address_;
    };

    LoginThrottle(int maxFailures, std::int64_t lockSeconds);

    // Nothing while the address is locked or its guesses already counted and under way reach the limit.
    std::optional<Guess> admit(const std::string& address, std::int64_t now);
    // Tells a refusal of admit() for a lock from one for guesses still under way.
    bool locked(const std::string& address, std::int64_t now);
    // A new password lifts the lock and forgets the failures.
    void clear(const std::string& address);

private:
    struct Entry {
        int failures = 0;
        int pending = 0;
        std::int64_t lockedUntil = 0;
        std::int64_t lastFailure = 0;
    };

    // Forgets a lock that has run out and failures older than a lock's length.
    void expire(Entry& e, std::int64_t now) const;
    void prune(std::int64_t now);
    void release(const std::string& address);

    const int maxFailures_;
    const std::int64_t lockSeconds_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace velmora
