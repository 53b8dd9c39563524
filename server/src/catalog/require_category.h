#pragma once

#include "store/connection.h"

#include <string>

namespace velmora {

// Throws a 404 ApiError unless the category exists and is offered.
void requireCategory(Connection& c, const std::string& category);

} // namespace velmora
