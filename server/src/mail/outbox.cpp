#include "mail/outbox.h"

#include "core/log.h"
#include "core/tokens.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sodium.h>
#include <stdexcept>

namespace velmora {

namespace {

std::string rfc5322Date(std::int64_t unixSeconds) {
    const std::time_t t = std::time_t(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buffer;
}

// RFC 2047 encoded-word so the Romanian subject survives 7-bit header rules.
std::string encodedWord(std::string_view text) {
    std::string b64(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(b64.data(), b64.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), sodium_base64_VARIANT_ORIGINAL);
    b64.resize(b64.find('\0'));
    return "=?UTF-8?B?" + b64 + "?=";
}

std::string crlfLines(std::string_view body) {
    std::string out;
    for (char c : body) {
        if (c == '\n')
            out += "\r\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

} // namespace

Outbox::Outbox(std::filesystem::path folder, std::shared_ptr<const Clock> clock)
    : folder_(std::move(folder))
    , clock_(std::move(clock)) {
    // Messages carry live links and codes, for the owner's eyes only.
    if (std::filesystem::create_directories(folder_))
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
}

std::filesystem::path Outbox::send(std::string_view to, std::string_view subject, std::string_view body) {
    const std::int64_t now = clock_->now();
    char serial[16];
    std::snprintf(serial, sizeof serial, "%06u", ++serial_);
    const std::string id = std::to_string(now) + "-" + serial + "-" + Tokens::digits(6);
    std::string message;
    message += "From: Velmora <no-reply@velmora.local>\r\n";
    message += "To: <" + std::string(to) + ">\r\n";
    message += "Subject: " + encodedWord(subject) + "\r\n";
    message += "Date: " + rfc5322Date(now) + "\r\n";
    message += "Message-ID: <" + id + "@velmora.local>\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "Content-Type: text/plain; charset=utf-8\r\n";
    message += "Content-Transfer-Encoding: 8bit\r\n\r\n";
    message += crlfLines(body);
    if (!message.ends_with("\r\n"))
        message += "\r\n";

    const auto file = folder_ / (id + ".eml");
    const auto partial = folder_ / (id + ".eml.part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        std::filesystem::permissions(partial,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace);
        out << message;
        if (!out.flush())
            throw std::runtime_error("cannot write to the outbox");
    }
    // Readers of the outbox only ever see complete messages.
    std::filesystem::rename(partial, file);
    Log::info("e-mail written to " + file.string());
    return file;
}

int Outbox::removeTo(std::string_view to) {
    const std::string header = "\r\nTo: <" + std::string(to) + ">\r\n";
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        if (entry.path().extension() != ".eml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string head(4096, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        head.resize(std::size_t(in.gcount()));
        const auto end = head.find("\r\n\r\n");
        if (head.substr(0, end).find(header) != std::string::npos && std::filesystem::remove(entry.path()))
            ++removed;
    }
    return removed;
}

} // namespace velmora
