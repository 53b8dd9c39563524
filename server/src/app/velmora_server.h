#pragma once

#include "admin/admin_routes.h"
#include "admin/content_admin_service.h"
#include "admin/question_admin_service.h"
#include "admin/user_admin_service.h"
#include "app/server_context.h"
#include "auth/account_service.h"
#include "auth/auth_routes.h"
#include "auth/page_routes.h"
#include "auth/session_service.h"
#include "auth/two_factor_service.h"
#include "catalog/catalog_routes.h"
#include "catalog/catalog_service.h"
#include "exams/exam_routes.h"
#include "exams/exam_service.h"
#include "exams/trial_routes.h"
#include "exams/trial_service.h"
#include "http/http_server.h"
#include "http/router.h"
#include "learning/learning_routes.h"
#include "learning/learning_service.h"
#include "learning/training_service.h"
#include "learning/video_routes.h"
#include "learning/video_service.h"
#include "legislation/legislation_routes.h"
#include "legislation/legislation_service.h"
#include "legislation/legislation_store.h"
#include "progress/progress_routes.h"
#include "progress/progress_service.h"
#include "progress/reminder_job.h"

#include <memory>
#include <string>

namespace velmora {

// The whole service: opens the data folder, loads the content bank on first start, binds, serves.
class VelmoraServer {
public:
    // Throws std::runtime_error with a readable reason (data folder, database, content).
    explicit VelmoraServer(ServerOptions options);
    ~VelmoraServer();

    // Binds the listening socket; answers the port (useful with port 0). Throws when it cannot bind.
    int bind();
    // Serves until stop(); returns after in-flight requests finished.
    void run();
    void stop();
    bool running() const { return http_->running(); }

    const std::string& url() const { return ctx_->publicUrl; }
    ServerContext& context() { return *ctx_; }
    AccountService& accounts() { return *accounts_; }
    ReminderJob& reminders() { return *reminders_; }
    // Answers a request in-process, without the HTTP layer in front.
    const Router& router() const { return router_; }

private:
    void configureHttp();

    ServerOptions options_;
    std::unique_ptr<ServerContext> ctx_;
    std::unique_ptr<SessionService> sessions_;
    std::unique_ptr<TwoFactorService> twoFactor_;
    std::unique_ptr<AccountService> accounts_;
    std::unique_ptr<CatalogService> catalog_;
    std::unique_ptr<ExamService> exams_;
    std::unique_ptr<TrialService> trials_;
    std::unique_ptr<LearningService> learning_;
    std::unique_ptr<TrainingService> training_;
    std::unique_ptr<VideoService> videos_;
    std::unique_ptr<ProgressService> progress_;
    LegislationStore legislation_;
    std::unique_ptr<LegislationService> legislationService_;
    std::unique_ptr<ReminderJob> reminders_;
    std::unique_ptr<ContentAdminService> contentAdmin_;
    std::unique_ptr<QuestionAdminService> questionAdmin_;
    std::unique_ptr<UserAdminService> userAdmin_;
    std::unique_ptr<AdminRoutes> adminRoutes_;
    std::unique_ptr<AuthRoutes> authRoutes_;
    std::unique_ptr<CatalogRoutes> catalogRoutes_;
    std::unique_ptr<ExamRoutes> examRoutes_;
    std::unique_ptr<TrialRoutes> trialRoutes_;
    std::unique_ptr<LearningRoutes> learningRoutes_;
    std::unique_ptr<VideoRoutes> videoRoutes_;
    std::unique_ptr<ProgressRoutes> progressRoutes_;
    std::unique_ptr<LegislationRoutes> legislationRoutes_;
    std::unique_ptr<PageRoutes> pageRoutes_;
    Router router_;
    std::unique_ptr<HttpServer> http_;
};

} // namespace velmora
