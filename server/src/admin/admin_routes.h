#pragma once

#include "admin/admin_guard.h"
#include "admin/content_admin_service.h"
#include "admin/question_admin_service.h"
#include "admin/user_admin_service.h"
#include "auth/session_service.h"
#include "http/router.h"
#include "store/database.h"

namespace velmora {

// Every /api/admin/ request, behind one guard for the whole prefix, and the learners' question reports.
class AdminRoutes {
public:
    static constexpr const char* prefix = "/api/admin/";

    AdminRoutes(Database& db, SessionService& sessions, ContentAdminService& content,
                QuestionAdminService& questions, UserAdminService& users);
    void install(Router& router);

private:
    Database& db_;
    SessionService& sessions_;
    AdminGuard guard_;
    ContentAdminService& content_;
    QuestionAdminService& questions_;
    UserAdminService& users_;
};

} // namespace velmora
