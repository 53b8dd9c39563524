#pragma once

#include "ui/theme.h"
#include "velmora_secure_storage_plugin.h"

#include <QApplication>
#include <QTest>

// The main of a test that drives the application in a window: the bundled fonts as the module loads
// them and the real keychain plug-in as the host registers it; `alsoRegister` registers more
// plug-ins and says whether that worked.
template <class Test> int runClientTests(int argc, char** argv, bool (*alsoRegister)() = nullptr) {
    QApplication app(argc, argv);
    Theme::loadFonts();
    if (!VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME)) ||
        (alsoRegister && !alsoRegister()))
        return 1;
    Test test;
    return QTest::qExec(&test, argc, argv);
}
