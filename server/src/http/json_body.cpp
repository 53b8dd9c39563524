#include "http/json_body.h"

#include "core/api_error.h"

#include <algorithm>
#include <cctype>

namespace velmora {

bool JsonBody::jsonContentType(std::string_view value) {
    auto type = value.substr(0, value.find(';'));
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
        type.remove_suffix(1);
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t'))
        type.remove_prefix(1);
    static constexpr std::string_view json = "application/json";
    return type.size() == json.size() &&
           std::equal(type.begin(), type.end(), json.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

namespace {
struct TooDeep {};

ApiError invalidField(const char* key) {
    return {400, "invalid_field", std::string("Câmpul „") + key + "” lipsește sau are o valoare nevalidă."};
}
} // namespace

nlohmann::json JsonBody::parseValue(const std::string& body) {
    // The parser takes a NUL byte for the end of the text and would accept whatever follows it.
    if (body.find('\0') != std::string::npos)
        throw ApiError(400, "invalid_json", "Cererea nu conține un JSON valid.");
    try {
        return nlohmann::json::parse(body, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > maxDepth)
                throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        throw ApiError(400, "invalid_json", "Cererea are prea multe niveluri imbricate.");
    } catch (const nlohmann::json::exception&) {
        throw ApiError(400, "invalid_json", "Cererea nu conține un JSON valid.");
    }
}

nlohmann::json JsonBody::parseObject(const std::string& body) {
    if (body.find_first_not_of(" \t\r\n") == std::string::npos)
        return nlohmann::json::object();
    nlohmann::json parsed = parseValue(body);
    if (!parsed.is_object())
        throw ApiError(400, "invalid_json", "Corpul cererii trebuie să fie un obiect JSON.");
    return parsed;
}

std::optional<std::string> JsonBody::text(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw invalidField(key);
    return it->get<std::string>();
}

std::string JsonBody::requireText(const nlohmann::json& body, const char* key) {
    auto value = text(body, key);
    if (!value)
        throw invalidField(key);
    return *value;
}

bool JsonBody::flag(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return false;
    if (!it->is_boolean())
        throw invalidField(key);
    return it->get<bool>();
}

bool JsonBody::has(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && !it->is_null();
}

} // namespace velmora
