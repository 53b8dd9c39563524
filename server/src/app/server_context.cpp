#include "app/server_context.h"

#include <algorithm>
#include <thread>

namespace velmora {

namespace {
PasswordHasher makeHasher(const ServerOptions& options) {
    const std::size_t atOnce = options.hashesAtOnce
                                   ? options.hashesAtOnce
                                   : std::max<std::size_t>(2, std::thread::hardware_concurrency());
    const std::size_t waiting =
        options.hashesWaiting ? options.hashesWaiting : std::max<std::size_t>(1, options.threads / 8);
    return PasswordHasher(options.passwordCost, atOnce, waiting);
}
} // namespace

ServerContext::ServerContext(const ServerOptions& opts, std::shared_ptr<const Clock> clk)
    : options(opts)
    , clock(std::move(clk))
    , db(options.dataDir / "velmora.db")
    , key(ServerKey::loadOrCreate(options.dataDir / "server.key"))
    , hasher(makeHasher(options))
    , outbox(options.dataDir / "outbox", clock)
    , mailer(outbox) {}

} // namespace velmora
