#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// A refusal that reaches the client as {"error": code, "message": message} with the given status.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string code, std::string message);

    int status() const { return status_; }
    const std::string& code() const { return code_; }
    // Seconds for the Retry-After header; 0 sends none.
    int retryAfter() const { return retryAfter_; }

    // The service is short of capacity for this kind of request; the client may try again later.
    static ApiError busy(int retryAfterSeconds);
    // 429: this client asked for too many of something; it may ask again after the given seconds.
    static ApiError tooMany(std::string code, std::string message, int retryAfterSeconds);

    static ApiError badRequest(std::string message) { return {400, "bad_request", std::move(message)}; }
    static ApiError unauthorized() {
        return {401, "unauthorized", "Sesiunea a expirat sau nu ești autentificat. Autentifică-te din nou."};
    }
    static ApiError notFound(std::string message = "Resursa cerută nu există.") {
        return {404, "not_found", std::move(message)};
    }

private:
    int status_;
    std::string code_;
    int retryAfter_ = 0;
};

} // namespace velmora
