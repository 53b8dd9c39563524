/*
 * Runs a connection from admission to close as a chain of coroutines: serve asks the registry,
 * does the handshake, then loops over read, handle and write until an error, a refusal or the
 * keep-alive rule ends it. The steps share buffer_, which carries bytes past the end of one
 * request into the next read, and one timer, which arm moves for each phase. Expiry and interrupt
 * both cancel the socket's pending operation, so a waiting step sees either as an error code;
 * expired_ tells read which it was.
 */
#include "http/http_connection.h"

#include "http/request_reader.h"
#include "http/router.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <type_traits>

namespace velmora {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// The error code comes back as the first tuple element instead of being thrown, so each await
// below can judge it in place.
constexpr auto withError = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t readChunk = 16 * 1024;
constexpr auto lingerTime = std::chrono::milliseconds(200);
constexpr std::size_t lingerBytes = 256 * 1024;
constexpr int retryAfterSeconds = 1;
constexpr std::string_view continueLine = "HTTP/1.1 100 Continue\r\n\r\n";

void answerError(HttpResponse& response, const ApiError& error) {
    Router::sendError(response, error.status(), error.code(), error.what());
    if (error.retryAfter() > 0)
        response.setHeader("Retry-After", std::to_string(error.retryAfter()));
}

// HTTP allows no body for 1xx, 204 and 304, so write gives them no Content-Length.
bool mayHaveBody(int status) {
    return status >= 200 && status != 204 && status != 304;
}

} // namespace

// The buffer holds at most 64 + 16 = 80 KiB; prepare throws past that and serve ends the
// connection. stream_ must stay declared before deadline_, which takes its executor from it.
template <class Stream>
HttpConnection<Stream>::HttpConnection(Stream stream, const HttpLimits& limits, const HttpHandler& handler,
                                       ConnectionRegistry& registry, ThreadLoad& load, std::uint64_t id,
                                       std::string address)
    : stream_(std::move(stream))
    , limits_(limits)
    , handler_(handler)
    , registry_(registry)
    , load_(load)
    , id_(id)
    , address_(std::move(address))
    , buffer_(HeadCheck::maxHeadBytes + readChunk)
    , deadline_(stream_.get_executor()) {}

// For TLS this is the socket under the encryption, so cancel, shutdown and close act on TCP
// directly.
template <class Stream> tcp::socket& HttpConnection<Stream>::socket() {
    return boost::beast::get_lowest_layer(stream_);
}

// Taking self by value keeps the connection alive in the coroutine frame for as long as it runs;
// the registry's callback holds only a weak pointer, so it does not prolong that life.
template <class Stream>
asio::awaitable<void> HttpConnection<Stream>::serve(std::shared_ptr<HttpConnection> self) {
    const auto admission = self->registry_.open(self->id_, self->address_, [weak = self->weak_from_this()] {
        if (auto connection = weak.lock())
            connection->interrupt();
    });
    try {
        if (admission != ConnectionRegistry::Admission::Drop) {
            const bool ready = co_await self->handshake();
            if (ready && admission == ConnectionRegistry::Admission::Busy)
                co_await self->refuseBusy();
            else if (ready)
                co_await self->serveRequests();
        }
    } catch (const std::exception&) {
        // A connection that fails ends; the others go on.
    }
    self->registry_.closed(self->id_);
    // Pairs with the increment in HttpServer::State::start; placed after the catch, it is reached
    // when a step throws too.
    --self->load_.connections;
    boost::system::error_code ignored;
    self->socket().close(ignored);
    self->deadline_.cancel();
}

// The cancel is posted because an Asio socket must not be used from two threads at once, and self
// keeps the connection alive until then. expired_ is not set here, so read ends as Closed instead
// of answering 408.
template <class Stream> void HttpConnection<Stream>::interrupt() {
    asio::post(stream_.get_executor(), [self = this->shared_from_this()] {
        boost::system::error_code ignored;
        self->socket().cancel(ignored);
    });
}

template <class Stream> void HttpConnection<Stream>::arm(std::chrono::milliseconds within) {
    expired_ = false;
    deadlineAt_ = std::chrono::steady_clock::now() + within;
    // A later deadline only moves the mark: the running wait goes on to it when it ends. Only an
    // earlier one restarts the wait, which keeps timer work off the path of each request.
    if (!waiting_ || deadlineAt_ < deadline_.expiry())
        waitForDeadline();
}

template <class Stream> void HttpConnection<Stream>::waitForDeadline() {
    waiting_ = true;
    deadline_.expires_at(deadlineAt_);
    deadline_.async_wait([weak = this->weak_from_this()](const boost::system::error_code& ec) {
        const auto self = weak.lock();
        if (ec || !self)
            return;
        // Say the idle wait is set for 5 s and a request at 1 s moves the mark to 11 s: the
        // handler wakes at 5 s, finds itself early and waits on to 11 s.
        if (std::chrono::steady_clock::now() < self->deadlineAt_) {
            self->waitForDeadline();
            return;
        }
        self->waiting_ = false;
        // Set before the cancel so that read, once resumed, can tell a deadline from an interrupt.
        self->expired_ = true;
        boost::system::error_code ignored;
        self->socket().cancel(ignored);
    });
}

template <class Stream> asio::awaitable<bool> HttpConnection<Stream>::handshake() {
    if constexpr (std::is_same_v<Stream, tcp::socket>) {
        co_return true;
    } else {
        arm(limits_.requestDeadline);
        const auto [ec] = co_await stream_.async_handshake(asio::ssl::stream_base::server, withError);
        co_return !ec;
    }
}

template <class Stream> asio::awaitable<void> HttpConnection<Stream>::serveRequests() {
    for (std::size_t served = 1;; ++served) {
        HttpRequest request;
        HttpResponse response;
        const Read outcome = co_await read(request, response);
        if (outcome == Read::Closed)
            co_return;
        if (outcome == Read::Refused) {
            // Where the next request would start is unknown.
            const bool written = co_await write(response, false, false);
            if (written)
                co_await finish();
            co_return;
        }
        registry_.enter(id_, ConnectionRegistry::State::Handling);
        handle(request, response);
        // With a maximum of 10,000, the 10,000th request finds served equal to it, so its answer
        // already announces the close.
        const bool keepAlive = keepAlive_ && served < limits_.keepAliveMaxCount;
        const bool written = co_await write(response, request.method() == "HEAD", keepAlive);
        if (!written)
            co_return;
        if (!keepAlive) {
            co_await finish();
            co_return;
        }
    }
}

template <class Stream>
asio::awaitable<typename HttpConnection<Stream>::Read> HttpConnection<Stream>::read(HttpRequest& request,
                                                                                    HttpResponse& refusal) {
    RequestReader reader(limits_.maxBodyBytes);
    bool started = false;
    bool continued = false;
    if (!registry_.enter(id_, ConnectionRegistry::State::Waiting))
        co_return Read::Closed;
    arm(limits_.keepAlive);
    for (;;) {
        if (buffer_.size() > 0) {
            if (!started) {
                started = true;
                if (!registry_.enter(id_, ConnectionRegistry::State::Reading))
                    co_return Read::Closed;
                // Armed once per request, so bytes that trickle in do not extend the deadline.
                arm(limits_.requestDeadline);
            }
            std::size_t used = 0;
            const auto progress =
                reader.feed({static_cast<const char*>(buffer_.data().data()), buffer_.size()}, used);
            buffer_.consume(used);
            if (progress == RequestReader::Progress::Refused) {
                answerError(refusal, reader.refusal());
                co_return Read::Refused;
            }
            if (progress == RequestReader::Progress::Complete) {
                auto made = reader.take(address_);
                if (!made) {
                    answerError(refusal, ApiError::badRequest("Cererea nu a putut fi citită."));
                    co_return Read::Refused;
                }
                request = std::move(*made);
                keepAlive_ = reader.keepAlive();
                co_return Read::Request;
            }
            // A client that waits for this line may hold its body back, and the read below would
            // then run into the deadline. The flag keeps it to one per request.
            if (!continued && reader.awaitsContinue()) {
                continued = true;
                const auto [ec, n] =
                    co_await asio::async_write(stream_, asio::buffer(continueLine), withError);
                if (ec)
                    co_return Read::Closed;
            }
        }
        const auto [ec, n] = co_await stream_.async_read_some(buffer_.prepare(readChunk), withError);
        // Comes before the general error return: the same expiry with no byte received falls
        // through to Closed, without an answer.
        if (ec && expired_ && started) {
            answerError(refusal, ApiError(408, "request_timeout", "Cererea nu a sosit întreagă la timp."));
            co_return Read::Refused;
        }
        // The client stopped sending in the middle of a request.
        if (started && (ec == asio::error::eof || ec == asio::ssl::error::stream_truncated)) {
            answerError(refusal, ApiError::badRequest("Cererea nu a putut fi citită."));
            co_return Read::Refused;
        }
        if (ec)
            co_return Read::Closed;
        buffer_.commit(n);
    }
}

template <class Stream>
void HttpConnection<Stream>::handle(const HttpRequest& request, HttpResponse& response) {
    // leastLoaded in the server reads this flag to prefer threads that are not inside a handler.
    load_.handling = true;
    try {
        handler_(request, response);
    } catch (const std::exception&) {
        // Drops whatever the handler had set before it threw, so half an answer is not mixed into
        // the error.
        response = {};
        Router::sendError(response, 500, "internal", "A apărut o eroare pe server. Încearcă din nou.");
    }
    load_.handling = false;
}

template <class Stream>
asio::awaitable<bool> HttpConnection<Stream>::write(HttpResponse& response, bool head, bool keepAlive) {
    http::response<http::string_body> out;
    out.version(11);
    out.result(unsigned(response.status));
    for (auto& [name, value] : response.headers)
        out.set(name, value);
    if (!response.contentType.empty())
        out.set(http::field::content_type, response.contentType);
    out.keep_alive(keepAlive);
    if (mayHaveBody(response.status))
        out.content_length(response.body.size());
    // The length is taken above, before the body is moved away; a HEAD answer thus states the size
    // without sending the content.
    if (!head)
        out.body() = std::move(response.body);
    arm(limits_.writeTimeout);
    const auto [ec, n] = co_await http::async_write(stream_, out, withError);
    co_return !ec;
}

template <class Stream> asio::awaitable<void> HttpConnection<Stream>::refuseBusy() {
    // The request is read (its start at least) before the refusal, so the client never sees a
    // connection closed without an answer.
    arm(limits_.requestDeadline);
    const auto [ec, n] = co_await stream_.async_read_some(buffer_.prepare(readChunk), withError);
    if (ec)
        co_return;
    HttpResponse response;
    answerError(response, ApiError::busy(retryAfterSeconds));
    const bool written = co_await write(response, false, false);
    if (written)
        co_await finish();
}

template <class Stream> asio::awaitable<void> HttpConnection<Stream>::finish() {
    boost::system::error_code ignored;
    socket().shutdown(tcp::socket::shutdown_send, ignored);
    arm(lingerTime);
    std::size_t dropped = 0;
    // prepare without commit reuses the same space, so nothing accumulates. The loop ends at the
    // client's close, the 200 ms deadline or 256 KiB, whichever comes first.
    while (dropped < lingerBytes) {
        const auto [ec, n] = co_await socket().async_read_some(buffer_.prepare(readChunk), withError);
        if (ec)
            co_return;
        dropped += n;
    }
}

// The member definitions live in this source file, so another stream type needs its own line here
// to link.
template class HttpConnection<tcp::socket>;
template class HttpConnection<boost::beast::ssl_stream<tcp::socket>>;

} // namespace velmora
