#pragma once

#include <QString>
#include <QSysInfo>

// The service's address: scheme and host, no trailing slash. Also the prefix of its picture paths.
inline const QString apiBase = QStringLiteral(VELMORA_API_BASE);

// The device fields sent at sign-in: this machine and its system, as the sessions list names them.
inline QString deviceName() {
    const QString host = QSysInfo::machineHostName();
    const QString system = QSysInfo::prettyProductName();
    return host.isEmpty() ? system : host + QStringLiteral(" (") + system + u')';
}

inline QString deviceType() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType();
#endif
}
