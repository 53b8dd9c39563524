#pragma once

#include "catalog/catalog_store.h"
#include "store/connection.h"

#include <cstdint>
#include <string>

namespace velmora {

// The offered category; a 404 ApiError when there is none with that code.
Category requireCategory(Connection& c, const std::string& category);
// Throws a 404 ApiError unless the chapter belongs to the category.
void requireChapterIn(Connection& c, std::int64_t chapterId, const std::string& category);

} // namespace velmora
