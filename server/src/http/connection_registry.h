#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velmora {

// Which connections are open, from which address and in what state, so that capacity is shared:
// past the limit a new connection is refused (503), unless a client holding more connections than
// the newcomer has one waiting idle, which is closed to make room. One address never holds more than
// its share. Stopping closes every connection not in the middle of a request's handling.
class ConnectionRegistry {
public:
    enum class State { Waiting, Reading, Handling };
    enum class Admission { Serve, Busy, Drop };
    using Close = std::function<void()>;

    ConnectionRegistry(std::size_t maxConnections, std::size_t maxPerClient);

    // Registers a new connection; `close` may be called from any thread to end it while it waits.
    Admission open(std::uint64_t id, const std::string& address, Close close);
    // False when the connection must end instead (the server is stopping).
    bool enter(std::uint64_t id, State state);
    void closed(std::uint64_t id);
    void stop();

private:
    struct Entry {
        std::string address;
        Close close;
        State state = State::Waiting;
        std::uint64_t waitingSince = 0;
        bool served = false;
    };

    bool makeRoomFor(const std::string& address);
    void release(Entry& entry);

    std::size_t maxConnections_;
    std::size_t maxPerClient_;
    std::mutex mutex_;
    std::unordered_map<std::uint64_t, Entry> open_;
    std::unordered_map<std::string, std::size_t> servedPerAddress_;
    std::size_t served_ = 0;
    std::uint64_t tick_ = 0;
    bool stopping_ = false;
};

} // namespace velmora
