#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Reading request bodies: depth-limited parsing and typed access that refuses wrong types with 400.
class JsonBody {
public:
    static constexpr int maxDepth = 32;

    // Any JSON value, depth-limited; malformed text is refused with 400.
    static nlohmann::json parseValue(const std::string& body);
    // An empty body reads as an empty object; anything but a JSON object is refused.
    static nlohmann::json parseObject(const std::string& body);

    // "application/json", in any case, with or without parameters such as the charset.
    static bool jsonContentType(std::string_view value);

    static std::optional<std::string> text(const nlohmann::json& body, const char* key);
    static std::string requireText(const nlohmann::json& body, const char* key);
    static bool flag(const nlohmann::json& body, const char* key);
    static bool has(const nlohmann::json& body, const char* key);
};

} // namespace velmora
