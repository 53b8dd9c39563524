#include "app/velmora_server.h"

#include "core/log.h"
#include "core/system_clock.h"
#include "store/content_loader.h"
#include "store/database_error.h"

#include <filesystem>
#include <sodium.h>
#include <stdexcept>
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
        if (req.http().body().find_first_not_of(" \t\r\n") != std::string::npos)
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
    HttpLimits limits;
    limits.threads = options_.threads;
    limits.maxConnections = options_.maxConnections;
    limits.maxConnectionsPerClient = options_.maxConnectionsPerClient;
    limits.maxBodyBytes = options_.maxBodyBytes;
    limits.keepAlive = options_.keepAlive;
    limits.requestDeadline = options_.requestDeadline;
    http_ = std::make_unique<HttpServer>(
        limits, [this](const HttpRequest& req, HttpResponse& res) { router_.dispatch(req, res); },
        options_.tlsCert, options_.tlsKey);
}

int VelmoraServer::bind() {
    const int port = http_->bind(options_.host, options_.port);
    if (port <= 0)
        throw std::runtime_error("Nu pot asculta pe " + options_.host + ":" + std::to_string(options_.port) +
                                 " (portul este ocupat sau adresa nu este disponibilă).");
    const std::string scheme = options_.tlsCert.empty() ? "http" : "https";
    const std::string host =
        options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
    ctx_->publicUrl = scheme + "://" + host + ":" + std::to_string(port);
    return port;
}

void VelmoraServer::run() {
    reminders_->start();
    http_->run();
    reminders_->stop();
}

void VelmoraServer::stop() {
    if (reminders_)
        reminders_->stop();
    if (http_)
        http_->stop();
}

} // namespace velmora
