#include "admin/admin_fields.h"

#include "core/api_error.h"
#include "http/json_body.h"

namespace velmora {

namespace {
ApiError invalid(const char* key) {
    return {400, "invalid_field", std::string("Câmpul „") + key + "” lipsește sau are o valoare nevalidă."};
}
} // namespace

std::optional<std::string> AdminFields::text(const nlohmann::json& body, const char* key) {
    auto value = JsonBody::text(body, key);
    if (!value)
        return std::nullopt;
    const auto first = value->find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    return value->substr(first, value->find_last_not_of(" \t\r\n") - first + 1);
}

std::string AdminFields::required(const nlohmann::json& body, const char* key, std::size_t maxLength) {
    auto value = text(body, key);
    if (!value || characters(*value) > maxLength)
        throw invalid(key);
    return *value;
}

std::optional<std::int64_t> AdminFields::integer(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        throw invalid(key);
    return it->get<std::int64_t>();
}

std::size_t AdminFields::characters(const std::string& text) {
    std::size_t count = 0;
    for (const unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}

} // namespace velmora
