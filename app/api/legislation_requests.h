#pragma once

#include <QString>
#include <QUrl>

// The service requests of the legislation reader. Codes and slugs come from the service's index;
// they are percent-encoded all the same, so one never reaches another path.
namespace LegislationRequests {

inline const QString kLaws = QStringLiteral("/api/legi");
inline const QString kPages = QStringLiteral("/api/pagini");

inline QString segment(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

inline QString chapter(const QString& law, const QString& slug) {
    return kLaws + u'/' + segment(law) + u'/' + segment(slug);
}

inline QString page(const QString& code) {
    return kPages + u'/' + segment(code);
}

} // namespace LegislationRequests
