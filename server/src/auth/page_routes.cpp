#include "auth/page_routes.h"

#include <fstream>
#include <sstream>

namespace velmora {

namespace fs = std::filesystem;

PageRoutes::PageRoutes(AccountService& accounts, fs::path contentDir)
    : accounts_(accounts) {
    std::error_code ec;
    imgDir_ = fs::weakly_canonical(contentDir / "img", ec);
}

std::string PageRoutes::escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void PageRoutes::sendPage(HttpResponse& res, const std::string& title, const std::string& body, int status) {
    res.status = status;
    res.setHeader("Content-Security-Policy",
                  "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    res.setHeader("X-Frame-Options", "DENY");
    res.setHeader("Referrer-Policy", "no-referrer");
    res.setContent(
        "<!doctype html><html lang=\"ro\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
            escape(title) +
            " · Velmora</title><style>body{font-family:sans-serif;max-width:640px;margin:40px auto;"
            "padding:0 16px;color:#1b1b1f}h1{color:#0A56A3}input,button{font-size:16px;padding:8px;"
            "margin:4px 0}button{background:#0A56A3;color:#fff;border:0;border-radius:8px}</style>"
            "</head><body><h1>" +
            escape(title) + "</h1>" + body + "</body></html>",
        "text/html; charset=utf-8");
}

void PageRoutes::install(Router& r) {
    r.get("/", [](const RouteRequest&, HttpResponse& res) {
        sendPage(
            res, "Velmora",
            "<p>Velmora te pregătește pentru proba teoretică a examenului auto: toate întrebările de examen, "
            "cu explicația fiecărui răspuns, simulări ca la sală și progresul tău, capitol cu capitol.</p>"
            "<p>Intră în cont din aplicația Velmora pentru calculator. Fără cont poți da testul gratuit "
            "al zilei.</p><p><small>Platformă privată, independentă, nu e afiliată DGPCI / MAI."
            "</small></p>");
    });
    r.get("/confirm-email", [this](const RouteRequest& req, HttpResponse& res) {
        if (accounts_.confirmEmail(req.http().param("token"), req.ip()))
            sendPage(res, "Email confirmat",
                     "<p>Adresa de email a fost confirmată. Întoarce-te în aplicație și apasă "
                     "„Am confirmat”.</p>");
        else
            sendPage(res, "Link nevalabil",
                     "<p>Linkul de confirmare nu mai este valabil. Cere din aplicație un email nou.</p>",
                     400);
    });
    r.get("/reset-password", [this](const RouteRequest& req, HttpResponse& res) { resetForm(req, res); });
    r.post("/reset-password", [this](const RouteRequest& req, HttpResponse& res) { resetSubmit(req, res); });
    r.get("/img/{file...}", [this](const RouteRequest& req, HttpResponse& res) { sendPicture(req, res); });
}

void PageRoutes::resetForm(const RouteRequest& req, HttpResponse& res) const {
    const std::string token = req.http().param("token");
    if (!accounts_.resetLinkValid(token)) {
        sendPage(res, "Link nevalabil",
                 "<p>Linkul pentru parola nouă nu mai este valabil. Cere din aplicație un link nou.</p>",
                 400);
        return;
    }
    sendPage(
        res, "Parola nouă",
        "<form method=\"post\" action=\"/reset-password\"><input type=\"hidden\" name=\"token\" value=\"" +
            escape(token) +
            "\"><p><label>Parola nouă (cel puțin 10 caractere)<br><input type=\"password\" name=\"password\" "
            "minlength=\"10\" autocomplete=\"new-password\" required></label></p>"
            "<p><button type=\"submit\">Salvează parola</button></p></form>");
}

void PageRoutes::resetSubmit(const RouteRequest& req, HttpResponse& res) const {
    // A password in the address would end up in logs and history: the form's body is the only source.
    if (req.http().target().find('?') != std::string::npos) {
        sendPage(res, "Parola nu a fost schimbată",
                 "<p>Trimite parola nouă din formularul paginii, nu din adresă.</p>", 400);
        return;
    }
    const std::string reason =
        accounts_.resetPassword(req.http().param("token"), req.http().param("password"), req.ip());
    if (reason.empty())
        sendPage(res, "Parola a fost schimbată",
                 "<p>Parola a fost schimbată. Intră în aplicație cu parola nouă; celelalte sesiuni au fost "
                 "închise.</p>");
    else
        sendPage(res, "Parola nu a fost schimbată", "<p>" + escape(reason) + "</p>", 400);
}

void PageRoutes::sendPicture(const RouteRequest& req, HttpResponse& res) const {
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(imgDir_ / req.param(0), ec);
    const auto [dirEnd, fileIt] = std::mismatch(imgDir_.begin(), imgDir_.end(), file.begin(), file.end());
    // The resolved path must stay inside the picture folder.
    if (ec || imgDir_.empty() || dirEnd != imgDir_.end() || !fs::is_regular_file(file, ec)) {
        Router::sendError(res, 404, "not_found", "Imaginea nu există.");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    const std::string ext = file.extension().string();
    const std::string type = ext == ".png"                     ? "image/png"
                             : ext == ".jpg" || ext == ".jpeg" ? "image/jpeg"
                             : ext == ".svg"                   ? "image/svg+xml"
                                                               : "application/octet-stream";
    res.setHeader("Cache-Control", "public, max-age=86400");
    res.setContent(data.str(), type);
}

} // namespace velmora
