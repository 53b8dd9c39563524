#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A scripted HTTP server on a free loopback port, run on its own thread. Routes are keyed by
// method and path (query excluded) and may be changed while it runs; every request is recorded.
class TestServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string target;
        httplib::Params params;
        httplib::Headers headers;
        std::string body;

        QString header(const char* name) const;
        QJsonObject json() const;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    TestServer();
    ~TestServer();

    QString baseUrl() const;
    void route(const std::string& method, const std::string& path, Handler handler);
    // Answers with a status and a body (JSON unless the body says otherwise).
    void answer(const std::string& method, const std::string& path, int status, const std::string& body,
                const std::string& contentType = "application/json");

    QList<Request> requests(const std::string& path = {}) const;
    // Blocks a handler until count requests of path have arrived (or a few seconds pass).
    void waitForCount(const std::string& path, int count);
    // Blocks a handler until the test ends.
    void hang();

private:
    void dispatch(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, Handler> routes_;
    QList<Request> requests_;
};
