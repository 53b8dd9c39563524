/*
 * Accepts connections and spreads them over a fixed set of threads, each running its own
 * io_context. bind opens the acceptor on the first context; run starts the accept loop there and
 * blocks while the threads work. Each socket is created on the context leastLoaded picked, and
 * start launches its HttpConnection there. stop closes the acceptor and drops the work guards,
 * after which run returns once the contexts have no work left. bind has to come before run, or the
 * accept loop finds no open acceptor and ends at once.
 */
#include "http/http_server.h"

#include "http/connection_registry.h"
#include "http/http_connection.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmora {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Connections hold references to limits, handler, registry and load, so this object must stay in
// place while they live. io is declared ahead of the guards and the acceptor because they are
// built on it and must be destroyed first.
struct HttpServer::State {
    using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

    State(HttpLimits l, HttpHandler h);

    asio::awaitable<void> accept();
    void start(tcp::socket socket, ThreadLoad& threadLoad);
    // An idle thread with the fewest connections: a handler that blocks (a password hash, say) delays
    // only the connections on its own thread.
    std::size_t leastLoaded() const;

    HttpLimits limits;
    HttpHandler handler;
    // One context per thread: a connection stays on one thread, so its steps need no lock and its
    // handler runs where its bytes arrived, with no hand-over.
    std::vector<std::unique_ptr<asio::io_context>> io;
    // load[i] describes io[i]. A fixed array, since the atomics inside cannot be moved as a
    // growing vector would need.
    std::unique_ptr<ThreadLoad[]> load;
    // Keeps run() on each context from returning while it has no connections.
    std::vector<WorkGuard> keepRunning;
    // Empty means plain HTTP; start chooses the stream type by it.
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor;
    ConnectionRegistry registry;
    std::atomic<std::uint64_t> nextId{1};
    std::atomic<bool> running{false};
};

HttpServer::State::State(HttpLimits l, HttpHandler h)
    : limits(l)
    , handler(std::move(h))
    , io([&l] {
        std::vector<std::unique_ptr<asio::io_context>> contexts;
        // A setting of 0 threads still gives one context, which io.front() and the modulo in
        // leastLoaded rely on.
        for (std::size_t i = 0; i < std::max<std::size_t>(l.threads, 1); ++i)
            contexts.push_back(std::make_unique<asio::io_context>(1));
        return contexts;
    }())
    , load(std::make_unique<ThreadLoad[]>(io.size()))
    , acceptor(*io.front())
    , registry(limits.maxConnections, limits.maxConnectionsPerClient) {
    for (auto& context : io)
        keepRunning.push_back(asio::make_work_guard(*context));
}

std::size_t HttpServer::State::leastLoaded() const {
    // nextId shifts the starting point and the strict comparison below keeps it on a tie: with 4
    // equal threads and nextId at 6, thread 2 wins, and at 7 thread 3 does.
    std::size_t best = nextId % io.size();
    const auto weight = [this](std::size_t i) {
        // Pairs compare the handler flag first, so an idle thread with 9 connections beats a busy
        // one with none.
        return std::pair{load[i].handling.load(), load[i].connections.load()};
    };
    for (std::size_t i = 0; i < io.size(); ++i)
        if (weight(i) < weight(best))
            best = i;
    return best;
}

asio::awaitable<void> HttpServer::State::accept() {
    asio::steady_timer pause(acceptor.get_executor());
    while (acceptor.is_open()) {
        const std::size_t thread = leastLoaded();
        auto [ec, socket] = co_await acceptor.async_accept(*io[thread], asio::as_tuple(asio::use_awaitable));
        // Closing the acceptor in stop ends the loop here; other errors are retried after the
        // pause.
        if (ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor)
            co_return;
        if (!ec) {
            start(std::move(socket), load[thread]);
            continue;
        }
        // Out of descriptors, say: give the connections a moment to end instead of spinning.
        pause.expires_after(std::chrono::milliseconds(10));
        co_await pause.async_wait(asio::use_awaitable);
    }
}

void HttpServer::State::start(tcp::socket socket, ThreadLoad& threadLoad) {
    boost::system::error_code ec;
    socket.set_option(tcp::no_delay(true), ec);
    const auto peer = socket.remote_endpoint(ec);
    // With no peer address to go on, the connection is given up. Nothing has been counted yet, and
    // the socket closes as it goes out of scope.
    if (ec)
        return;
    std::string address = peer.address().to_string();
    const auto executor = socket.get_executor();
    const auto id = nextId++;
    // Counted before the coroutine starts, as serve takes it back when it ends.
    ++threadLoad.connections;
    if (tls) {
        using Connection = HttpConnection<boost::beast::ssl_stream<tcp::socket>>;
        auto connection =
            std::make_shared<Connection>(boost::beast::ssl_stream<tcp::socket>(std::move(socket), *tls),
                                         limits, handler, registry, threadLoad, id, std::move(address));
        asio::co_spawn(executor, Connection::serve(std::move(connection)), asio::detached);
    } else {
        using Connection = HttpConnection<tcp::socket>;
        auto connection = std::make_shared<Connection>(std::move(socket), limits, handler, registry,
                                                       threadLoad, id, std::move(address));
        asio::co_spawn(executor, Connection::serve(std::move(connection)), asio::detached);
    }
}

HttpServer::HttpServer(HttpLimits limits, HttpHandler handler, const std::string& tlsCert,
                       const std::string& tlsKey)
    : state_(std::make_unique<State>(limits, std::move(handler))) {
    if (tlsCert.empty())
        return;
    auto& tls = state_->tls.emplace(asio::ssl::context::tls_server);
    boost::system::error_code ec;
    tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                    asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                    asio::ssl::context::no_tlsv1_1);
    tls.use_certificate_chain_file(tlsCert, ec);
    // The key is tried only if the chain was loaded, so the one check below covers both files.
    if (!ec)
        tls.use_private_key_file(tlsKey, asio::ssl::context::pem, ec);
    if (ec)
        throw std::runtime_error("Certificatul TLS sau cheia nu pot fi citite: " + tlsCert + ", " + tlsKey);
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    boost::system::error_code ec;
    tcp::resolver resolver(*state_->io.front());
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service, ec);
    if (ec || found.empty())
        return -1;
    const tcp::endpoint endpoint = *found.begin();
    auto& acceptor = state_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // SO_REUSEADDR only: SO_REUSEPORT would let a second server bind a port already in use.
    if (!ec)
        acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        acceptor.close(ec);
        return -1;
    }
    // With port 0 the system picks a free port, and this reports which.
    return acceptor.local_endpoint().port();
}

void HttpServer::run() {
    auto& state = *state_;
    asio::co_spawn(state.acceptor.get_executor(), state.accept(), asio::detached);
    state.running = true;
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread serves context 0 itself.
    for (std::size_t i = 1; i < state.io.size(); ++i)
        threads.emplace_back([&state, i] { state.io[i]->run(); });
    state.io.front()->run();
    for (auto& thread : threads)
        thread.join();
    state.running = false;
}

void HttpServer::stop() {
    auto& state = *state_;
    // The acceptor belongs to the first context's thread, so the close is posted there instead of
    // being done on the caller's.
    asio::post(state.acceptor.get_executor(), [&state] {
        boost::system::error_code ignored;
        state.acceptor.close(ignored);
    });
    state.registry.stop();
    // Each I/O thread returns once its connections have ended.
    for (auto& guard : state.keepRunning)
        guard.reset();
}

bool HttpServer::running() const {
    // Stays true after stop() until the threads have been joined in run.
    return state_->running;
}

} // namespace velmora
