// The service over TLS: the same answers, and the same deadlines as in plain HTTP.
#include "test_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace velmora;
using namespace velmora::testing;
using namespace std::chrono_literals;

namespace {

// A self-signed certificate for localhost, made once for the whole run.
struct Certificate {
    std::filesystem::path dir;
    std::string cert;
    std::string key;

    Certificate() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-tls-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        cert = (dir / "cert.pem").string();
        key = (dir / "key.pem").string();
        // -nodes leaves the key without a passphrase, so the server can load it unattended.
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
            "-days 2 -subj /CN=localhost -keyout " +
            key + " -out " + cert + " 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("openssl could not make a test certificate");
    }
    ~Certificate() { std::filesystem::remove_all(dir); }
};

const Certificate& certificate() {
    // Made at the first call and removed at program exit; the paths stay valid for every server
    // started in between.
    static const Certificate made;
    return made;
}

// A TLS connection that sends what the test says, when it says.
class TlsConnection {
public:
    explicit TlsConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(std::uint16_t(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // An OpenSSL client context does not verify the peer by default, so the self-signed
        // certificate is accepted.
        ctx_ = SSL_CTX_new(TLS_client_method());
        ssl_ = SSL_new(ctx_);
        // Connects, attaches the socket and does the handshake, stopping at the first failure.
        // Tests check ready() before they read or write.
        ready_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                 SSL_set_fd(ssl_, fd_) == 1 && SSL_connect(ssl_) == 1;
    }
    ~TlsConnection() {
        SSL_free(ssl_);
        SSL_CTX_free(ctx_);
        ::close(fd_);
    }

    bool ready() const { return ready_; }
    bool write(const std::string& bytes) {
        return SSL_write(ssl_, bytes.data(), int(bytes.size())) == int(bytes.size());
    }
    // Whatever arrives within `wait`; empty when the server closed or sent nothing.
    std::string read(std::chrono::milliseconds wait) {
        std::string text;
        char buf[4096];
        pollfd p{fd_, POLLIN, 0};
        // SSL_pending comes first: bytes OpenSSL has already taken off the socket would not wake
        // poll().
        while (SSL_pending(ssl_) > 0 || ::poll(&p, 1, int(wait.count())) == 1) {
            const int n = SSL_read(ssl_, buf, sizeof buf);
            if (n <= 0)
                break;
            text.append(buf, std::size_t(n));
            // Stops once the blank line after the headers has arrived; the callers look only at
            // the status line.
            if (text.find("\r\n\r\n") != std::string::npos)
                break;
        }
        return text;
    }
    // True once the server has ended the connection.
    bool closedByServer() {
        char byte;
        pollfd p{fd_, POLLIN, 0};
        // Peeks, so bytes meant for OpenSSL stay in the socket. 0 is an orderly end and a negative
        // result a reset; waiting data gives 1 and counts as open.
        return ::poll(&p, 1, 0) == 1 && ::recv(fd_, &byte, 1, MSG_PEEK) <= 0;
    }

private:
    int fd_ = -1;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    bool ready_ = false;
};

std::function<void(ServerOptions&)> withTls(std::function<void(ServerOptions&)> more = {}) {
    // Captures `more` by value, because TestServer keeps this function and calls it again on
    // restart, long after withTls() has returned.
    return [more](ServerOptions& o) {
        o.tlsCert = certificate().cert;
        o.tlsKey = certificate().key;
        if (more)
            more(o);
    };
}

// The closing blank line completes the request, and HTTP/1.1 keeps the connection open unless told
// otherwise.
const std::string categories = "GET /api/categories HTTP/1.1\r\nHost: localhost\r\n\r\n";

} // namespace

TEST(Tls, AnswersAndKeepsTheConnectionForTheNextRequest) {
    TestServer t(withTls());
    TlsConnection c(t.port());
    ASSERT_TRUE(c.ready());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(c.write(categories));
        // Twelve characters are exactly "HTTP/1.1 200". An empty read gives an empty string and
        // fails the check without throwing.
        EXPECT_EQ(c.read(10s).substr(0, 12), "HTTP/1.1 200") << "request " << i;
    }
}

TEST(Tls, ATrickledHeadIsCutAtTheRequestDeadline) {
    TestServer t(withTls([](ServerOptions& o) { o.requestDeadline = 1s; }));
    TlsConnection c(t.port());
    ASSERT_TRUE(c.ready());
    // The blank line is left out, so the head never ends and the server has to keep waiting for
    // more.
    ASSERT_TRUE(c.write("GET /api/categories HTTP/1.1\r\nHost: localhost\r\n"));
    std::string answer;
    // A header line every 200 ms, far inside any per-read time-out, for up to 20 s.
    for (int i = 0; i < 100 && answer.empty() && !c.closedByServer(); ++i) {
        if (!c.write("X-Inca-Un-Antet: 1\r\n"))
            break;
        // Doubles as the pause between lines: about five fit into the one-second deadline. Each
        // line restarts an idle timer, so only a limit on the whole request can produce the 408.
        answer = c.read(200ms);
    }
    EXPECT_NE(answer.find("HTTP/1.1 408"), std::string::npos) << answer;
}

TEST(Tls, SlowClientsHoldNoThread) {
    // Twenty unfinished requests face two workers. The 120 s deadline outlasts the 20 s wait
    // below, so an answer cannot be owed to slow clients having been cut off.
    TestServer t(withTls([](ServerOptions& o) {
        o.threads = 2;
        o.requestDeadline = 120s;
    }));
    // Held by pointer because a copied TlsConnection would close the same socket and free the same
    // SSL objects twice.
    std::vector<std::unique_ptr<TlsConnection>> slow;
    for (int i = 0; i < 20; ++i) {
        slow.push_back(std::make_unique<TlsConnection>(t.port()));
        ASSERT_TRUE(slow.back()->ready());
        ASSERT_TRUE(slow.back()->write("GET /api/categories HTTP/1.1\r\nX-Incet: "));
    }
    TlsConnection c(t.port());
    ASSERT_TRUE(c.ready());
    ASSERT_TRUE(c.write(categories));
    EXPECT_EQ(c.read(20s).substr(0, 12), "HTTP/1.1 200");
}
