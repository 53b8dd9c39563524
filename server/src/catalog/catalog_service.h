#pragma once

#include "store/database.h"

#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

// Read-only views of the content bank: licence categories and their chapters.
class CatalogService {
public:
    explicit CatalogService(Database& db);

    nlohmann::json categories();
    // 404 for an unknown category code.
    nlohmann::json chapters(const std::string& category);

private:
    Database& db_;
};

} // namespace velmora
