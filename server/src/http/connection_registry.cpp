/*
 * Decides whether a new connection is served, refused or dropped, and keeps the counts behind that
 * decision. A connection passes through open(), then enter() at each change of state, then
 * closed(), without which its entry stays in the map. The total and per-address counts cover
 * served entries only, while the map also holds refused ones. One mutex guards all of this.
 */
#include "http/connection_registry.h"

#include <algorithm>

namespace velmora {

ConnectionRegistry::ConnectionRegistry(std::size_t maxConnections, std::size_t maxPerClient)
    : maxConnections_(maxConnections)
    , maxPerClient_(maxPerClient) {}

ConnectionRegistry::Admission ConnectionRegistry::open(std::uint64_t id, const std::string& address,
                                                       Close close) {
    const std::lock_guard lock(mutex_);
    // Refusals are cheap, but a flood of them must not run the process out of descriptors.
    if (stopping_ || open_.size() >= 2 * maxConnections_)
        return Admission::Drop;
    Entry& entry = open_[id];
    entry.address = address;
    entry.close = std::move(close);
    // A counter instead of a clock: only the order in which connections began to wait matters.
    entry.waitingSince = ++tick_;
    const std::size_t mine = servedPerAddress_[address];
    // The address's own share is tested first, so a client already at its limit never gets someone
    // else's connection closed.
    if (mine >= maxPerClient_ || (served_ >= maxConnections_ && !makeRoomFor(address)))
        return Admission::Busy;
    entry.served = true;
    ++servedPerAddress_[address];
    ++served_;
    return Admission::Serve;
}

bool ConnectionRegistry::makeRoomFor(const std::string& address) {
    const std::size_t mine = servedPerAddress_[address];
    const auto biggest = std::max_element(servedPerAddress_.begin(), servedPerAddress_.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    // The gap must be at least two. A client with 3 gives one up to a newcomer with 1, leaving 2
    // each; a client with 2 does not, as that would only turn the imbalance round.
    if (biggest == servedPerAddress_.end() || biggest->second <= mine + 1)
        return false;
    Entry* oldest = nullptr;
    for (auto& [id, entry] : open_)
        if (entry.served && entry.state == State::Waiting && entry.address == biggest->first &&
            (!oldest || entry.waitingSince < oldest->waitingSince))
            oldest = &entry;
    if (!oldest)
        return false;
    // Its place is taken now; the connection itself ends on its own thread.
    release(*oldest);
    // Runs with the mutex held, so the callback must not call back into the registry.
    oldest->close();
    return true;
}

void ConnectionRegistry::release(Entry& entry) {
    // makeRoomFor() may have released this entry before closed() arrives; the flag keeps it from
    // being subtracted twice.
    if (!entry.served)
        return;
    entry.served = false;
    --served_;
    if (--servedPerAddress_[entry.address] == 0)
        servedPerAddress_.erase(entry.address);
}

// Handling is always allowed for a known id, so a request already read gets its answer even if the
// place was given away. The connection then ends when it tries to wait again.
bool ConnectionRegistry::enter(std::uint64_t id, State state) {
    const std::lock_guard lock(mutex_);
    const auto found = open_.find(id);
    if (found == open_.end())
        return false;
    found->second.state = state;
    if (state == State::Waiting)
        found->second.waitingSince = ++tick_;
    // A connection closed from outside (to make room, or to stop) reads nothing more.
    return state == State::Handling || (found->second.served && !stopping_);
}

void ConnectionRegistry::closed(std::uint64_t id) {
    const std::lock_guard lock(mutex_);
    const auto found = open_.find(id);
    // A dropped connection was never stored, so closing it changes nothing.
    if (found == open_.end())
        return;
    release(found->second);
    open_.erase(found);
}

void ConnectionRegistry::stop() {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // Entries stay in the map until closed(). Those being handled are left to end at their next
    // enter().
    for (auto& [id, entry] : open_)
        if (entry.state != State::Handling)
            entry.close();
}

} // namespace velmora
