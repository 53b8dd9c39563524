#pragma once

#include "auth/password_hasher.h"
#include "auth/server_key.h"
#include "core/clock.h"
#include "core/server_options.h"
#include "mail/mailer.h"
#include "mail/outbox.h"
#include "store/database.h"

#include <memory>
#include <string>

namespace velmora {

// The shared parts the services are built from; owned by VelmoraServer and alive as long as it is.
struct ServerContext {
    ServerContext(const ServerOptions& options, std::shared_ptr<const Clock> clock);

    ServerOptions options;
    std::shared_ptr<const Clock> clock;
    Database db;
    ServerKey key;
    PasswordHasher hasher;
    Outbox outbox;
    Mailer mailer;
    // Scheme, host and port that e-mailed links point at; known once the port is bound.
    std::string publicUrl;
};

} // namespace velmora
