#include "app/server_context.h"

namespace velmora {

ServerContext::ServerContext(const ServerOptions& opts, std::shared_ptr<const Clock> clk)
    : options(opts)
    , clock(std::move(clk))
    , db(options.dataDir / "velmora.db")
    , key(ServerKey::loadOrCreate(options.dataDir / "server.key"))
    , hasher(options.passwordCost)
    , outbox(options.dataDir / "outbox", clock)
    , mailer(outbox) {}

} // namespace velmora
