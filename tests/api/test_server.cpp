#include "test_server.h"

#include <QJsonDocument>

namespace {

std::string routeKey(const std::string& method, const std::string& path) {
    return method + ' ' + path;
}

} // namespace

QString TestServer::Request::header(const char* name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? QString() : QString::fromStdString(it->second);
}

QJsonObject TestServer::Request::json() const {
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
}

TestServer::TestServer() {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    };
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Patch(".*", handler);
    server_.Delete(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestServer::~TestServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
}

QString TestServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void TestServer::route(const std::string& method, const std::string& path, Handler handler) {
    const std::lock_guard lock(mutex_);
    routes_[routeKey(method, path)] = std::move(handler);
}

void TestServer::answer(const std::string& method, const std::string& path, int status,
                        const std::string& body, const std::string& contentType) {
    route(method, path, [status, body, contentType](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, contentType.c_str());
    });
}

QList<TestServer::Request> TestServer::requests(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    QList<Request> matching;
    for (const Request& request : requests_) {
        if (path.empty() || request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

void TestServer::waitForCount(const std::string& path, int count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] {
        return stopping_ || std::count_if(requests_.cbegin(), requests_.cend(), [&](const Request& request) {
                                return request.path == path;
                            }) >= count;
    });
}

void TestServer::hang() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_; });
}

void TestServer::dispatch(const httplib::Request& request, httplib::Response& response) {
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        requests_.append(
            {request.method, request.path, request.target, request.params, request.headers, request.body});
        const auto it = routes_.find(routeKey(request.method, request.path));
        if (it != routes_.end()) {
            handler = it->second;
        }
    }
    changed_.notify_all();
    if (handler) {
        handler(request, response);
    } else {
        response.status = 404;
    }
}
