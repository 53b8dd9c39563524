#include "velmora_secure_storage_plugin.h"
#include "velmora_services.h"

namespace {

const VelmoraSecureStorageTable storageTable = {VELMORA_SECURE_STORAGE_VERSION, nullptr, nullptr, nullptr};

} // namespace

bool VelmoraSecureStoragePluginRegisterWithRegistrar(VelmoraPluginRegistrarRef registrar) {
    return VelmoraPluginRegistrarPublish(registrar, VELMORA_SECURE_STORAGE_SERVICE, &storageTable);
}
