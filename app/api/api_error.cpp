#include "api/api_error.h"

ApiError::ApiError(int status, QString code, QString message)
    : status_(status)
    , code_(std::move(code))
    , message_(std::move(message))
    , what_(message_.toUtf8()) {}
