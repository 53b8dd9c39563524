// Raw bytes from the network into the request reader, whole and in pieces.
// Input: one byte giving the piece size (1..256), then the bytes as a client would send them.
// Reading them in pieces must end exactly as reading them at once does, and whatever it ends in must
// be sound: a refusal with its error shape, or a request within the limits.
#include "http/request_reader.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using velmora::HttpRequest;
using velmora::RequestReader;

namespace {

constexpr std::size_t maxBody = 64 * 1024;

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

struct Outcome {
    RequestReader::Progress progress = RequestReader::Progress::NeedMore;
    int status = 0;
    std::string method, target, body;
    std::size_t used = 0;
};

// Feeds `bytes` to a reader `piece` bytes at a time, keeping what it does not use, like a connection.
Outcome read(std::string_view bytes, std::size_t piece) {
    RequestReader reader(maxBody);
    Outcome out;
    std::string pending;
    std::size_t offered = 0;
    while (offered < bytes.size()) {
        const std::size_t n = std::min(piece, bytes.size() - offered);
        pending.append(bytes.substr(offered, n));
        offered += n;
        std::size_t used = 0;
        out.progress = reader.feed(pending, used);
        require(used <= pending.size(), "used more than it was given");
        pending.erase(0, used);
        out.used = offered - pending.size();
        if (out.progress != RequestReader::Progress::NeedMore)
            break;
    }
    if (out.progress == RequestReader::Progress::Refused) {
        const auto& refusal = reader.refusal();
        require(refusal.status() >= 400 && refusal.status() < 500, "a refusal outside 4xx");
        require(!refusal.code().empty() && *refusal.what() != '\0', "a refusal without code or message");
        out.status = refusal.status();
    }
    if (out.progress == RequestReader::Progress::Complete) {
        if (auto request = reader.take("127.0.0.1")) {
            require(request->body().size() <= maxBody, "a body past the limit");
            require(!request->path().empty() && request->path().front() == '/', "a path not starting with /");
            out.method = request->method();
            out.target = request->target();
            out.body = request->body();
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return -1;
    const std::size_t piece = std::size_t(data[0]) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Outcome whole = read(bytes, bytes.size() + 1);
    const Outcome pieces = read(bytes, piece);
    require(whole.progress == pieces.progress, "pieces end differently from the whole");
    require(whole.status == pieces.status, "pieces are refused differently");
    require(whole.method == pieces.method && whole.target == pieces.target && whole.body == pieces.body,
            "pieces read another request");
    if (whole.progress == RequestReader::Progress::Complete)
        require(whole.used == pieces.used, "pieces end the request elsewhere");
    return 0;
}
