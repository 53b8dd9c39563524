#include "core/api_error.h"

namespace velmora {

ApiError::ApiError(int status, std::string code, std::string message)
    : std::runtime_error(std::move(message))
    , status_(status)
    , code_(std::move(code)) {}

ApiError ApiError::busy(int retryAfterSeconds) {
    ApiError error(503, "busy", "Serverul este ocupat acum. Încearcă din nou peste câteva secunde.");
    error.retryAfter_ = retryAfterSeconds;
    return error;
}

ApiError ApiError::tooMany(std::string code, std::string message, int retryAfterSeconds) {
    ApiError error(429, std::move(code), std::move(message));
    error.retryAfter_ = retryAfterSeconds;
    return error;
}

} // namespace velmora
