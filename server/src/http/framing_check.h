#pragma once

#include <httplib.h>

namespace velmora {

// Refuses, from the headers alone, requests whose body framing the HTTP layer would not bound:
// chunked bodies (read whole regardless of the payload limit), ambiguous or malformed lengths, and
// header floods. It runs before the body is read.
class FramingCheck {
public:
    static constexpr std::size_t maxHeaderLines = 100;

    // Writes the refusal into res and answers true when the request must not go further.
    static bool refuse(const httplib::Request& req, httplib::Response& res);
    // The library keeps reading a connection after any answer, so a refused request's unread body
    // would still be consumed (as garbage requests). Once the refusal is written, this ends the
    // connection: through its ConnectionStream, or, for TLS connections the library serves itself,
    // by shutting the reading side of the socket found by its addresses.
    static void afterAnswer(const httplib::Request& req, const httplib::Response& res);
};

} // namespace velmora
