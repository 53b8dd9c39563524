#pragma once

#include "auth/session_service.h"
#include "http/router.h"
#include "learning/video_service.h"

namespace velmora {

class VideoRoutes {
public:
    VideoRoutes(SessionService& sessions, VideoService& videos);
    void install(Router& router);

private:
    SessionService& sessions_;
    VideoService& videos_;
};

} // namespace velmora
