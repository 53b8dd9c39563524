/*
 * Maps the administration's HTTP requests to the content, question and user services. The guard on
 * the prefix runs first, then a handler reads the query, path or body, calls one service method
 * and sends its answer as JSON. Handlers that change something also pass the administrator's id,
 * which they get by authenticating the token again. The audit list is the exception that reads the
 * database directly. The handlers keep `this`, so this object must live as long as the router can
 * call them.
 */
#include "admin/admin_routes.h"

#include "admin/audit_log.h"
#include "admin/question_admin_store.h"
#include "core/api_error.h"
#include "core/iso_time.h"

#include <charconv>

namespace velmora {

using nlohmann::json;

namespace {

// Trims spaces and tabs, and treats an empty or blank parameter like an absent one, so `?search=`
// means no filter. In "  ab " the first kept index is 2 and the last 3, so substr takes 3 - 2 + 1
// = 2 characters.
std::optional<std::string> textParam(const RouteRequest& req, const char* name) {
    if (!req.http().hasParam(name))
        return std::nullopt;
    auto value = req.http().param(name);
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// None when absent or blank, which lets callers add their default with value_or; anything else
// must be a number or the request is a 400.
std::optional<std::int64_t> integerParam(const RouteRequest& req, const char* name) {
    const auto text = textParam(req, name);
    if (!text)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Parsing must succeed and use up the whole text. "12x" stops at the x and is refused, and so
    // is a number too large for 64 bits, which from_chars reports as an error. "-5" passes here,
    // so a range is the caller's to check.
    if (error != std::errc() || end != text->data() + text->size())
        throw ApiError::badRequest(std::string("Parametrul „") + name + "” trebuie să fie un număr.");
    return value;
}

// Three outcomes besides the 400: true, false and not given. Only the exact lower-case words
// count; "1" or "True" is refused.
std::optional<bool> flagParam(const RouteRequest& req, const char* name) {
    const auto text = textParam(req, name);
    if (!text)
        return std::nullopt;
    if (*text != "true" && *text != "false")
        throw ApiError::badRequest(std::string("Parametrul „") + name + "” trebuie să fie true sau false.");
    return *text == "true";
}

// Answers a small JSON object, not an empty body, for changes that have nothing else to tell.
void noContent(HttpResponse& res) {
    Router::sendJson(res, json{{"ok", true}});
}

} // namespace

AdminRoutes::AdminRoutes(Database& db, SessionService& sessions, ContentAdminService& content,
                         QuestionAdminService& questions, UserAdminService& users)
    : db_(db)
    , sessions_(sessions)
    , guard_(db, sessions, users)
    , content_(content)
    , questions_(questions)
    , users_(users) {}

void AdminRoutes::install(Router& r) {
    // The session that check() answers is dropped here, since the guard only has to throw to stop
    // a request. That is why the handlers below look the administrator up again.
    r.guard(prefix, [this](const RouteRequest& req) { guard_.check(req); });
    // Past the guard: the administrator who sends the request.
    const auto admin = [this](const RouteRequest& req) {
        return sessions_.authenticate(req.bearerToken()).userId;
    };

    r.get("/api/admin/audit", [this](const RouteRequest& req, HttpResponse& res) {
        const auto limit = integerParam(req, "limit").value_or(300);
        // The range check comes before the cast to int further down, so the narrowing cannot
        // change the value.
        if (limit < 1 || limit > 1000)
            throw ApiError::badRequest("Parametrul „limit” trebuie să fie între 1 și 1000.");
        auto list = json::array();
        for (const auto& e : db_.read([&](Connection& c) { return AuditLog::latest(c, int(limit)); })) {
            json item = {
                {"type", e.type}, {"createdAt", IsoTime::format(e.createdAt)}, {"adminId", e.adminId}};
            // Optional details are left out of the entry when there are none, so a reader must
            // expect the key to be missing, not null.
            if (e.details)
                item["details"] = *e.details;
            if (e.targetId)
                item["targetId"] = *e.targetId;
            if (e.adminEmail)
                item["adminEmail"] = *e.adminEmail;
            list.push_back(std::move(item));
        }
        Router::sendJson(res, list);
    });
    r.post("/api/admin/stats/recalculate", [this, admin](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, questions_.recalculate(admin(req)));
    });

    r.get("/api/admin/chapters",
          [this](const RouteRequest&, HttpResponse& res) { Router::sendJson(res, content_.chapters()); });
    r.post("/api/admin/chapters", [this, admin](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, content_.addChapter(admin(req), req.body()), 201);
    });
    r.post("/api/admin/chapters/reorder", [this, admin](const RouteRequest& req, HttpResponse& res) {
        // The order is a bare JSON array, not an object with named fields, so it is read with
        // anyBody(); reorderChapters checks its shape.
        content_.reorderChapters(admin(req), req.anyBody());
        noContent(res);
    });
    r.put("/api/admin/chapters/{id}", [this, admin](const RouteRequest& req, HttpResponse& res) {
        content_.updateChapter(admin(req), req.idParam(0), req.body());
        noContent(res);
    });
    r.del("/api/admin/chapters/{id}", [this, admin](const RouteRequest& req, HttpResponse& res) {
        content_.removeChapter(admin(req), req.idParam(0));
        noContent(res);
    });

    r.get("/api/admin/tags",
          [this](const RouteRequest&, HttpResponse& res) { Router::sendJson(res, content_.tags()); });
    r.post("/api/admin/tags", [this, admin](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, content_.addTag(admin(req), req.body()), 201);
    });
    r.put("/api/admin/tags/{id}", [this, admin](const RouteRequest& req, HttpResponse& res) {
        content_.updateTag(admin(req), req.idParam(0), req.body());
        noContent(res);
    });
    r.del("/api/admin/tags/{id}", [this, admin](const RouteRequest& req, HttpResponse& res) {
        content_.removeTag(admin(req), req.idParam(0));
        noContent(res);
    });

    r.get("/api/admin/categories",
          [this](const RouteRequest&, HttpResponse& res) { Router::sendJson(res, content_.categories()); });
    r.put("/api/admin/categories/{category}", [this, admin](const RouteRequest& req, HttpResponse& res) {
        content_.updateCategory(admin(req), req.param(0), req.body());
        noContent(res);
    });
    r.get("/api/admin/categories/{category}/weights", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, content_.weights(req.param(0)));
    });
    r.put("/api/admin/categories/{category}/weights",
          [this, admin](const RouteRequest& req, HttpResponse& res) {
              content_.setWeights(admin(req), req.param(0), req.body());
              noContent(res);
          });

    r.get("/api/admin/questions", [this](const RouteRequest& req, HttpResponse& res) {
        // The values fill QuestionFilter by position, so their order must follow its fields. A
        // missing `active` stays none, apart from both true and false, while a missing `reported`
        // counts as false.
        QuestionFilter filter{textParam(req, "search"), textParam(req, "category"),
                              integerParam(req, "chapterId"), flagParam(req, "active"),
                              flagParam(req, "reported").value_or(false)};
        Router::sendJson(res, questions_.list(filter, integerParam(req, "page").value_or(0),
                                              integerParam(req, "size").value_or(50)));
    });
    r.post("/api/admin/questions", [this, admin](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, questions_.create(admin(req), req.body()), 201);
    });
    // The fixed word "move" does not compete with the {id} routes below, because those answer GET
    // and PUT, not POST.
    r.post("/api/admin/questions/move", [this, admin](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, questions_.move(admin(req), req.body()));
    });
    r.get("/api/admin/questions/{id}", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, questions_.question(req.idParam(0)));
    });
    r.put("/api/admin/questions/{id}", [this, admin](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, questions_.update(admin(req), req.idParam(0), req.body()));
    });

    r.get("/api/admin/reports", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, questions_.openReports(
                                  integerParam(req, "questionId"), integerParam(req, "page").value_or(0),
                                  integerParam(req, "size").value_or(QuestionAdminService::reportPageSize)));
    });
    r.post("/api/admin/reports/{id}/close", [this, admin](const RouteRequest& req, HttpResponse& res) {
        questions_.closeReport(admin(req), req.idParam(0));
        noContent(res);
    });
    // This path lies outside the guarded prefix, so the handler authenticates the sender itself.
    // Any account with a live session may report; the role is not looked at.
    r.post("/api/questions/{id}/reports", [this](const RouteRequest& req, HttpResponse& res) {
        const auto user = sessions_.authenticate(req.bearerToken()).userId;
        Router::sendJson(res, questions_.report(user, req.idParam(0), req.body()), 201);
    });

    r.get("/api/admin/users", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res,
                         users_.search(textParam(req, "search"), integerParam(req, "size").value_or(100)));
    });
    r.get("/api/admin/users/{id}", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, users_.user(req.idParam(0)));
    });
    // The first id is the administrator who acts and the second the account acted on. Both are
    // plain numbers, so swapping them would still compile; the same goes for unlock and
    // logout-all.
    r.put("/api/admin/users/{id}/role", [this, admin](const RouteRequest& req, HttpResponse& res) {
        users_.setRole(admin(req), req.idParam(0), req.body());
        noContent(res);
    });
    r.post("/api/admin/users/{id}/unlock", [this, admin](const RouteRequest& req, HttpResponse& res) {
        users_.unlock(admin(req), req.idParam(0));
        noContent(res);
    });
    r.post("/api/admin/users/{id}/logout-all", [this, admin](const RouteRequest& req, HttpResponse& res) {
        users_.logoutAll(admin(req), req.idParam(0));
        noContent(res);
    });
}

} // namespace velmora
