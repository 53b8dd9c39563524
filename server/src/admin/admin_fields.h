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
    // 400 unless the body holds the key, null included: for a replacing update that must not drop a value
    // the sender left out.
    static void requirePresent(const nlohmann::json& body, const char* key);
    // Characters, not bytes, of a UTF-8 text.
    static std::size_t characters(const std::string& text);

    // A name as it is stored: every run of blanks (no-break spaces, tabs, line breaks included) one space,
    // none at either end; none when nothing is left. 400 for hidden characters.
    static std::optional<std::string> name(const nlohmann::json& body, const char* key);
    // Like name(), and 400 unless there and at most `maxLength` characters long.
    static std::string requiredName(const nlohmann::json& body, const char* key, std::size_t maxLength = 200);
    // The name in small letters, the Romanian ones and the old cedilla forms of ș and ț included: two
    // names that read the same compare equal.
    static std::string nameKey(const std::string& name);
    // Control characters other than tab and line breaks, and the invisible marks that turn the direction
    // of the text, which would make a text show something else than it holds.
    static bool hasHiddenCharacters(const std::string& text);
};

} // namespace velmora
