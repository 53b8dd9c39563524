#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

// Reading the fields of an administration form; a field of the wrong type is a 400.
class AdminFields {
public:
    // The text without leading and trailing blanks; none when absent, null or blank.
    static std::optional<std::string> text(const nlohmann::json& body, const char* key);
    // 400 unless the trimmed text is there and at most `maxLength` characters long.
    static std::string required(const nlohmann::json& body, const char* key, std::size_t maxLength = 200);
    // A whole number or null.
    static std::optional<std::int64_t> integer(const nlohmann::json& body, const char* key);
    // Characters, not bytes, of a UTF-8 text.
    static std::size_t characters(const std::string& text);
};

} // namespace velmora
