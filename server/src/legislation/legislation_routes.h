#pragma once

#include "auth/session_service.h"
#include "http/router.h"
#include "legislation/legislation_service.h"

namespace velmora {

class LegislationRoutes {
public:
    LegislationRoutes(SessionService& sessions, LegislationService& legislation);
    void install(Router& router);

private:
    SessionService& sessions_;
    LegislationService& legislation_;
};

} // namespace velmora
