#include "app/velmora_server.h"

#include "core/log.h"
#include "core/system_clock.h"
#include "http/framing_check.h"
#include "http/pooled_server.h"
#include "store/content_loader.h"
#include "store/database_error.h"

#include <filesystem>
#include <sodium.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {

namespace fs = std::filesystem;

namespace {

void prepareDataDir(const fs::path& dir) {
    std::error_code ec;
    // The folder holds the accounts and the outbox's live links: nobody else may read it.
    if (fs::create_directories(dir, ec))
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec || !fs::is_directory(dir))
        throw std::runtime_error("Nu pot folosi dosarul de date " + dir.string() + ": " +
                                 (ec ? ec.message() : "nu este un dosar"));
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0)
        throw std::runtime_error("Dosarul de date " + dir.string() + " nu poate fi citit sau scris.");
}

} // namespace

VelmoraServer::VelmoraServer(ServerOptions options)
    : options_(std::move(options)) {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    prepareDataDir(options_.dataDir);
    auto clock = options_.clock ? options_.clock : std::make_shared<SystemClock>();
    try {
        ctx_ = std::make_unique<ServerContext>(options_, clock);
    } catch (const DatabaseError& e) {
        throw std::runtime_error("Baza de date " + (options_.dataDir / "velmora.db").string() +
                                 " nu poate fi deschisă (fișier deteriorat?): " + e.what());
    }
    if (ContentLoader::loadIfEmpty(ctx_->db, options_.contentDir))
        Log::info("content bank loaded from " + options_.contentDir.string());
    try {
        legislation_ = LegislationStore::load(options_.contentDir);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Textele legilor nu pot fi citite: ") + e.what());
    }
    auto& db = ctx_->db;
    sessions_ = std::make_unique<SessionService>(db, *clock);
    twoFactor_ =
        std::make_unique<TwoFactorService>(db, *clock, ctx_->key, ctx_->hasher, ctx_->mailer, *sessions_);
    accounts_ = std::make_unique<AccountService>(db, *clock, ctx_->hasher, ctx_->key, ctx_->mailer,
                                                 ctx_->publicUrl, *sessions_, *twoFactor_);
    catalog_ = std::make_unique<CatalogService>(db);
    exams_ = std::make_unique<ExamService>(db, *clock);
    trials_ = std::make_unique<TrialService>(db, *clock);
    learning_ = std::make_unique<LearningService>(db, *clock);
    training_ = std::make_unique<TrainingService>(db, *clock);
    videos_ = std::make_unique<VideoService>(db, *clock);
    progress_ = std::make_unique<ProgressService>(db, *clock);
    legislationService_ = std::make_unique<LegislationService>(db, legislation_);
    reminders_ = std::make_unique<ReminderJob>(db, *clock, ctx_->mailer, *progress_);
    contentAdmin_ = std::make_unique<ContentAdminService>(db, *clock);
    questionAdmin_ = std::make_unique<QuestionAdminService>(db, *clock);
    userAdmin_ = std::make_unique<UserAdminService>(db, *clock, *sessions_, *accounts_);
    adminRoutes_ =
        std::make_unique<AdminRoutes>(db, *sessions_, *contentAdmin_, *questionAdmin_, *userAdmin_);
    authRoutes_ = std::make_unique<AuthRoutes>(*sessions_, *accounts_, *twoFactor_);
    catalogRoutes_ = std::make_unique<CatalogRoutes>(*catalog_);
    examRoutes_ = std::make_unique<ExamRoutes>(*sessions_, *exams_);
    trialRoutes_ = std::make_unique<TrialRoutes>(*trials_);
    learningRoutes_ = std::make_unique<LearningRoutes>(*sessions_, *learning_, *training_);
    videoRoutes_ = std::make_unique<VideoRoutes>(*sessions_, *videos_);
    progressRoutes_ = std::make_unique<ProgressRoutes>(*sessions_, *progress_);
    legislationRoutes_ = std::make_unique<LegislationRoutes>(*sessions_, *legislationService_);
    pageRoutes_ = std::make_unique<PageRoutes>(*accounts_, options_.contentDir);
    // A body sent to the API is JSON even where the route reads none: acting on a request whose
    // body is broken (signing out everywhere, say) would hide the client's mistake.
    router_.guard("/api/", [](const RouteRequest& req) {
        if (req.http().body.find_first_not_of(" \t\r\n") != std::string::npos)
            req.anyBody();
    });
    catalogRoutes_->install(router_);
    authRoutes_->install(router_);
    examRoutes_->install(router_);
    trialRoutes_->install(router_);
    learningRoutes_->install(router_);
    videoRoutes_->install(router_);
    progressRoutes_->install(router_);
    legislationRoutes_->install(router_);
    pageRoutes_->install(router_);
    adminRoutes_->install(router_);
    configureHttp();
}

VelmoraServer::~VelmoraServer() {
    stop();
    if (ctx_)
        ctx_->db.close();
}

void VelmoraServer::configureHttp() {
    if (!options_.tlsCert.empty()) {
        http_ = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
        if (!http_->is_valid())
            throw std::runtime_error("Certificatul TLS sau cheia nu pot fi citite: " + options_.tlsCert +
                                     ", " + options_.tlsKey);
        // The library serves TLS connections itself, one pool thread per connection.
        const std::size_t threads = options_.threads;
        http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        http_->set_tcp_nodelay(true);
        http_->set_keep_alive_max_count(10000);
        http_->set_keep_alive_timeout(options_.keepAlive.count());
    } else {
        ConnectionLimits limits;
        limits.threads = options_.threads;
        limits.maxConnections = options_.maxConnections;
        limits.keepAlive = options_.keepAlive;
        limits.requestDeadline = options_.requestDeadline;
        http_ = std::make_unique<PooledServer>(limits);
    }
    // SO_REUSEADDR only: the library default adds SO_REUSEPORT, which would let a second server
    // bind a port that is already in use instead of failing. The socket is kept for bind().
    http_->set_socket_options([this](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });
    http_->set_read_timeout(10);
    http_->set_write_timeout(10);
    http_->set_payload_max_length(options_.maxBodyBytes);
    // Runs before the body is read: the payload limit does not cover chunked bodies.
    http_->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        return FramingCheck::refuse(req, res) ? httplib::Server::HandlerResponse::Handled
                                              : httplib::Server::HandlerResponse::Unhandled;
    });
    // Called once the answer is written.
    http_->set_logger(&FramingCheck::afterAnswer);
    const auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
        router_.dispatch(req, res);
    };
    http_->Get(".*", dispatch);
    http_->Post(".*", dispatch);
    http_->Put(".*", dispatch);
    http_->Patch(".*", dispatch);
    http_->Delete(".*", dispatch);
    http_->Options(".*", dispatch);
    // Refusals raised by the HTTP layer itself (413, 400 on a broken request) get the JSON shape too.
    http_->set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            // The library could not read the request, so where the next one would start is unknown:
            // reading on would take the rest of this one (its body, say) for new requests.
            res.set_header("Connection", "close");
            if (res.status == 413)
                Router::sendError(res, 413, "payload_too_large", "Cererea este prea mare.");
            else if (res.status == 404)
                Router::sendError(res, 404, "not_found", "Adresa cerută nu există.");
            else if (res.status == 405)
                Router::sendError(res, 405, "method_not_allowed",
                                  "Metoda nu este permisă pentru această adresă.");
            else
                Router::sendError(res, res.status, "bad_request", "Cererea nu a putut fi citită.");
            return httplib::Server::HandlerResponse::Handled;
        }));
}

int VelmoraServer::bind() {
    const int port = options_.port == 0
                         ? http_->bind_to_any_port(options_.host)
                         : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port <= 0)
        throw std::runtime_error("Nu pot asculta pe " + options_.host + ":" + std::to_string(options_.port) +
                                 " (portul este ocupat sau adresa nu este disponibilă).");
    // The library listens with a backlog of 5: a burst of new connections overflowed it and the
    // kernel dropped them. Listening again only changes the backlog.
    ::listen(listenSocket_, SOMAXCONN);
    const std::string scheme = options_.tlsCert.empty() ? "http" : "https";
    const std::string host =
        options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
    ctx_->publicUrl = scheme + "://" + host + ":" + std::to_string(port);
    return port;
}

void VelmoraServer::run() {
    reminders_->start();
    http_->listen_after_bind();
    reminders_->stop();
}

void VelmoraServer::stop() {
    if (reminders_)
        reminders_->stop();
    if (http_)
        http_->stop();
}

} // namespace velmora
