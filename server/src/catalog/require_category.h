#pragma once

#include "store/connection.h"

#include <cstdint>
#include <string>

namespace velmora {

// Throws a 404 ApiError unless the category exists and is offered.
void requireCategory(Connection& c, const std::string& category);
// Throws a 404 ApiError unless the chapter belongs to the category.
void requireChapterIn(Connection& c, std::int64_t chapterId, const std::string& category);

} // namespace velmora
