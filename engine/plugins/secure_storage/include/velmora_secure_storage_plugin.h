#ifndef VELMORA_SECURE_STORAGE_PLUGIN_H
#define VELMORA_SECURE_STORAGE_PLUGIN_H

#include "velmora_plugin.h"

#ifdef VELMORA_SECURE_STORAGE_PLUGIN_BUILDING
#define VELMORA_SECURE_STORAGE_PLUGIN_EXPORT VELMORA_DLL_EXPORT
#else
#define VELMORA_SECURE_STORAGE_PLUGIN_EXPORT VELMORA_DLL_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The registrar name hosts ask the engine for.
#define VELMORA_SECURE_STORAGE_PLUGIN_NAME "SecureStoragePlugin"

// Publishes VELMORA_SECURE_STORAGE_SERVICE (velmora_services.h) over the system keychain through
// QtKeychain, under the keychain service name "velmora"; reads ask the Secret Service directly
// where QtKeychain would use it. Needs a running Qt application (a
// QCoreApplication is enough) on the calling thread. Returns false after printing one line when
// the registration failed.
VELMORA_SECURE_STORAGE_PLUGIN_EXPORT bool
VelmoraSecureStoragePluginRegisterWithRegistrar(VelmoraPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif
