#include "velmora_services.h"
#include "velmora_url_launcher_plugin.h"

namespace {

const VelmoraUrlLauncherTable launcherTable = {VELMORA_URL_LAUNCHER_VERSION, nullptr};

} // namespace

bool VelmoraUrlLauncherPluginRegisterWithRegistrar(VelmoraPluginRegistrarRef registrar) {
    return VelmoraPluginRegistrarPublish(registrar, VELMORA_URL_LAUNCHER_SERVICE, &launcherTable);
}
