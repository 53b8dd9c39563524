#pragma once

#include "auth/account_service.h"
#include "http/router.h"

#include <filesystem>
#include <string>

namespace velmora {

// The HTML side of the service: the public first page, the pages behind e-mailed links, and
// the question pictures under /img/.
class PageRoutes {
public:
    PageRoutes(AccountService& accounts, std::filesystem::path contentDir);
    void install(Router& router);

    static std::string escape(const std::string& text);

private:
    static void sendPage(HttpResponse& res, const std::string& title, const std::string& body,
                         int status = 200);
    void sendPicture(const RouteRequest& req, HttpResponse& res) const;
    void resetForm(const RouteRequest& req, HttpResponse& res) const;
    void resetSubmit(const RouteRequest& req, HttpResponse& res) const;

    AccountService& accounts_;
    std::filesystem::path imgDir_;
};

} // namespace velmora
