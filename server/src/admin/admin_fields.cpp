/*
 * Reads single fields from a JSON body and either returns a cleaned value, reports it as absent,
 * or throws a 400 ApiError with the code invalid_field. Plain texts are only trimmed at the ends,
 * while names are decoded to code points, have their blanks collapsed and are refused when they
 * hold control or direction characters. Text that is empty after cleaning counts as absent, so the
 * required variants reject it. nameKey() folds a name so that spellings differing in letter case
 * or in the form of ș and ț compare equal.
 */
#include "admin/admin_fields.h"

#include "core/api_error.h"
#include "http/json_body.h"

namespace velmora {

namespace {

ApiError invalid(const char* key) {
    return {400, "invalid_field", std::string("Câmpul „") + key + "” lipsește sau are o valoare nevalidă."};
}

// The code points of a UTF-8 text (the JSON reader has checked the encoding).
std::u32string decode(const std::string& text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes. For Ș, bytes C8 98, it leaves 8, and the loop makes (8 << 6) |
        // 0x18 = 0x218.
        char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        // The size test stops a sequence cut off at the end from reading past the text.
        for (int k = 1; k <= extra && i + std::size_t(k) < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        points.push_back(point);
        i += std::size_t(extra) + 1;
    }
    return points;
}

// Appends the UTF-8 form, reversing decode(): 0x219 gives 0xC0 | 8 and 0x80 | 0x19, the bytes C8
// 99.
void encode(char32_t point, std::string& out) {
    if (point < 0x80) {
        out += char(point);
    } else if (point < 0x800) {
        out += char(0xC0 | (point >> 6));
        out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += char(0xE0 | (point >> 12));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    } else {
        out += char(0xF0 | (point >> 18));
        out += char(0x80 | ((point >> 12) & 0x3F));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    }
}

// Invisible marks, embeddings, overrides and isolates that can make text display in another order
// than it is stored.
bool directionMark(char32_t p) {
    return p == 0x061C || p == 0x200E || p == 0x200F || (p >= 0x202A && p <= 0x202E) ||
           (p >= 0x2066 && p <= 0x2069);
}

// Includes tab and line breaks, so callers that accept those must test for them first.
bool control(char32_t p) {
    return p < 0x20 || (p >= 0x7F && p <= 0x9F);
}

bool blank(char32_t p) {
    return p == ' ' || p == '\t' || p == '\n' || p == '\r' || p == 0x00A0 || p == 0x2007 || p == 0x202F;
}

char32_t smallLetter(char32_t p) {
    // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
    if ((p >= 'A' && p <= 'Z') || (p >= 0xC0 && p <= 0xDE && p != 0xD7))
        return p + 0x20;
    // Latin Extended-A pairs capitals with the small letter after them, but for two runs shifted by one.
    const bool oddCapitals = (p >= 0x139 && p <= 0x148) || (p >= 0x179 && p <= 0x17E);
    // Ă (0x102) is even and outside the shifted runs, so it becomes 0x103; Ž (0x17D) is odd and
    // inside one, so it becomes 0x17E. The three excluded points have no partner next to them.
    if (p >= 0x100 && p <= 0x17E && p != 0x138 && p != 0x149 && p != 0x178)
        return (p % 2 == 1) == oddCapitals ? p + 1 : p;
    if (p == 0x218 || p == 0x21A) // Ș, Ț
        return p + 1;
    return p;
}

char32_t commaBelow(char32_t p) {
    return p == 0x15F ? 0x219 : p == 0x163 ? 0x21B : p; // ş → ș, ţ → ț
}

} // namespace

std::optional<std::string> AdminFields::text(const nlohmann::json& body, const char* key) {
    auto value = JsonBody::text(body, key);
    if (!value)
        return std::nullopt;
    const auto first = value->find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    // The last position exists because a first one was found. For "  ab " the positions are 2 and
    // 3, giving length 2.
    return value->substr(first, value->find_last_not_of(" \t\r\n") - first + 1);
}

std::string AdminFields::required(const nlohmann::json& body, const char* key, std::size_t maxLength) {
    auto value = text(body, key);
    // The limit applies to the trimmed text and counts code points, not bytes.
    if (!value || characters(*value) > maxLength)
        throw invalid(key);
    return *value;
}

std::optional<std::int64_t> AdminFields::integer(const nlohmann::json& body, const char* key) {
    // A missing key and null both mean no value; a fraction, even 2.0, or a string is an error.
    // Callers that must tell missing from null use requirePresent().
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        throw invalid(key);
    return it->get<std::int64_t>();
}

void AdminFields::requirePresent(const nlohmann::json& body, const char* key) {
    if (!body.contains(key))
        throw ApiError(400, "invalid_field",
                       std::string("Câmpul „") + key +
                           "” lipsește; trimite toate câmpurile, cele fără valoare cu null.");
}

std::size_t AdminFields::characters(const std::string& text) {
    std::size_t count = 0;
    for (const unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}

std::optional<std::string> AdminFields::name(const nlohmann::json& body, const char* key) {
    const auto value = JsonBody::text(body, key);
    if (!value)
        return std::nullopt;
    std::string tidy;
    bool space = false;
    for (const char32_t point : decode(*value)) {
        // Tested before control() so that tabs and line breaks count as spaces instead of errors.
        if (blank(point)) {
            // The space is only remembered here and written before the next visible character,
            // which drops blanks at both ends and merges runs: "  Ana \n Maria " becomes "Ana
            // Maria".
            space = !tidy.empty();
            continue;
        }
        if (control(point) || directionMark(point))
            throw ApiError(
                400, "invalid_field",
                std::string("Câmpul „") + key +
                    "” conține caractere nepermise (de control sau de schimbare a direcției textului).");
        if (space)
            tidy += ' ';
        space = false;
        encode(point, tidy);
    }
    if (tidy.empty())
        return std::nullopt;
    return tidy;
}

std::string AdminFields::requiredName(const nlohmann::json& body, const char* key, std::size_t maxLength) {
    auto value = name(body, key);
    if (!value || characters(*value) > maxLength)
        throw invalid(key);
    return *value;
}

std::string AdminFields::nameKey(const std::string& name) {
    std::string key;
    for (const char32_t point : decode(name))
        encode(commaBelow(smallLetter(point)), key);
    return key;
}

bool AdminFields::hasHiddenCharacters(const std::string& text) {
    // Unlike name(), this reports instead of throwing, and it accepts tabs and line breaks, as
    // multi-line text needs them.
    for (const char32_t point : decode(text))
        if ((control(point) && point != '\t' && point != '\n' && point != '\r') || directionMark(point))
            return true;
    return false;
}

} // namespace velmora
