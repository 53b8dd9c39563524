#include "http/pooled_server.h"

namespace velmora {

PooledServer::PooledServer(ConnectionLimits limits)
    : limits_(limits) {
    set_keep_alive_max_count(limits_.keepAliveMaxCount);
    set_keep_alive_timeout(limits_.keepAlive.count());
    new_task_queue = [this] {
        loop_ = new ConnectionLoop(limits_, [this](ConnectionStream& stream, bool close, bool& closed) {
            return process_request(stream, close, closed, nullptr);
        });
        return loop_;
    };
}

bool PooledServer::process_and_close_socket(socket_t sock) {
    loop_->adopt(sock);
    return true;
}

} // namespace velmora
