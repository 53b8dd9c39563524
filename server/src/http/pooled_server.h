#pragma once

#include "http/connection_loop.h"

#include <httplib.h>

namespace velmora {

// The plain-HTTP server: the library parses and answers each request, a ConnectionLoop decides
// which thread serves which connection and when, so idle keep-alive connections hold no thread.
class PooledServer : public httplib::Server {
public:
    explicit PooledServer(ConnectionLimits limits);

private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    // Created by the library's listen loop through new_task_queue, and deleted by it when it ends.
    ConnectionLoop* loop_ = nullptr;
};

} // namespace velmora
