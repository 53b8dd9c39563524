#include "api/audit_entry.h"

#include "api/formatters.h"
#include "api/json_readers.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace {

QString quoted(const QString& text) {
    return u'„' + text + u'”';
}

QString questionName(const QString& id) {
    return QStringLiteral("Întrebarea #") + id;
}

QString chapterName(int id, const QHash<int, QString>& names) {
    const auto found = names.constFind(id);
    return found != names.cend() ? quoted(*found) : QStringLiteral("capitolul ") + QString::number(id);
}

// A weight with a decimal comma, as many digits as it has.
QString decimal(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest).replace(u'.', u',');
}

// "a → b" as „a” → „b”; a single name quoted.
QString renamed(const QString& details) {
    const QStringList parts = details.split(QStringLiteral(" → "));
    if (parts.size() != 2)
        return quoted(details);
    return quoted(parts.first()) + QStringLiteral(" → ") + quoted(parts.last());
}

QString categoryChange(const QString& code, const QString& details) {
    const QJsonObject body = QJsonDocument::fromJson(details.toUtf8()).object();
    if (body.isEmpty())
        return QStringLiteral("Categoria ") + code + QStringLiteral(" modificată");
    const auto rule = [&body](const char* key, const QString& singular, const QString& plural,
                              const QString& unknown) {
        const auto number = readIntOrNone(body.value(QLatin1String(key)));
        return number ? nr(*number, singular, plural) : unknown;
    };
    QStringList rules{
        rule("questionCount", QStringLiteral("întrebare"), QStringLiteral("întrebări"),
             QStringLiteral("numărul de întrebări de verificat")),
        rule("durationMinutes", QStringLiteral("minut"), QStringLiteral("minute"),
             QStringLiteral("durata de verificat")),
        rule("maxWrong", QStringLiteral("greșeală permisă"), QStringLiteral("greșeli permise"),
             QStringLiteral("greșelile permise de verificat")),
        rule("minCorrect", QStringLiteral("răspuns corect minim"),
             QStringLiteral("răspunsuri corecte minime"), QStringLiteral("corectele minime de verificat")),
    };
    return QStringLiteral("Categoria ") + code + QStringLiteral(" modificată: ") +
           quoted(body.value(QLatin1String("name")).toString()) + QStringLiteral(", ") +
           (readFlag(body.value(QLatin1String("active"))) ? QStringLiteral("activă")
                                                          : QStringLiteral("inactivă")) +
           QStringLiteral("; ") + rules.join(QStringLiteral(", "));
}

QString weightsChange(const QString& code, const QString& details, const QHash<int, QString>& names) {
    const QJsonObject body = QJsonDocument::fromJson(details.toUtf8()).object();
    if (body.isEmpty())
        return QStringLiteral("Ponderile categoriei ") + code +
               QStringLiteral(" șterse: simularea e proporțională cu numărul de întrebări");
    QStringList weights;
    for (auto it = body.constBegin(); it != body.constEnd(); ++it)
        weights.append(chapterName(it.key().toInt(), names) + QStringLiteral(": ") +
                       decimal(it.value().toDouble()));
    return QStringLiteral("Ponderile categoriei ") + code + QStringLiteral(" schimbate: ") +
           weights.join(QStringLiteral("; "));
}

QString reorder(const QString& details, const QHash<int, QString>& names) {
    QStringList chapters;
    for (const QString& id : details.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        chapters.append(chapterName(id.toInt(), names));
    return QStringLiteral("Ordinea capitolelor schimbată: ") + chapters.join(QStringLiteral(", "));
}

// "Name: 1 2 3", the chapter the questions went to and their ids.
QString move(const QString& details) {
    const qsizetype colon = details.lastIndexOf(u':');
    const QStringList ids = details.mid(colon + 1).split(u' ', Qt::SkipEmptyParts);
    QStringList questions;
    for (const QString& id : ids)
        questions.append(u'#' + id);
    return nr(int(ids.size()), QStringLiteral("întrebare mutată"), QStringLiteral("întrebări mutate")) +
           QStringLiteral(" în ") + quoted(details.left(std::max<qsizetype>(colon, 0))) +
           QStringLiteral(": ") + questions.join(QStringLiteral(", "));
}

// "e-mail: USER → ADMIN".
QString roleChange(const QString& details) {
    static const QRegularExpression change(QStringLiteral("^(.*): (\\w+) → (\\w+)$"));
    const QRegularExpressionMatch match = change.match(details);
    if (!match.hasMatch())
        return QStringLiteral("Rol schimbat: ") + details;
    return (match.captured(3) == QLatin1String("ADMIN") ? QStringLiteral("Rol de administrator dat: ")
                                                        : QStringLiteral("Rol de administrator scos: ")) +
           match.captured(1);
}

} // namespace

AuditEntry::AuditEntry(QJsonObject data)
    : data_(std::move(data)) {}

QString AuditEntry::details() const {
    return data_.value(QLatin1String("details")).toString();
}

QString AuditEntry::target() const {
    const QJsonValue id = data_.value(QLatin1String("targetId"));
    return id.isDouble() ? QString::number(id.toInteger()) : id.toString();
}

QString AuditEntry::title(const QHash<int, QString>& chapterNames) const {
    QString type = data_.value(QLatin1String("type")).toString();
    const QString details = this->details();
    if (type == QLatin1String("admin_question_create"))
        return QStringLiteral("Întrebare nouă: ") + questionName(target()) + QStringLiteral(" · ") + details;
    if (type == QLatin1String("admin_question_update"))
        return QStringLiteral("Întrebare modificată: ") + questionName(target()) + QStringLiteral(" · ") +
               details;
    if (type == QLatin1String("admin_question_move"))
        return move(details);
    if (type == QLatin1String("admin_report_close"))
        return QStringLiteral("Semnalare închisă: ") + questionName(details.section(u' ', -1));
    if (type == QLatin1String("admin_stats_recalculate"))
        return QStringLiteral("Statistica recalculată pentru ") +
               nr(details.toInt(), QStringLiteral("întrebare"), QStringLiteral("întrebări"));
    if (type == QLatin1String("admin_chapter_create"))
        return QStringLiteral("Capitol nou: ") + quoted(details);
    if (type == QLatin1String("admin_chapter_update"))
        return QStringLiteral("Capitol modificat: ") + renamed(details);
    if (type == QLatin1String("admin_chapter_delete"))
        return QStringLiteral("Capitol șters: ") + quoted(details);
    if (type == QLatin1String("admin_chapter_reorder"))
        return reorder(details, chapterNames);
    if (type == QLatin1String("admin_tag_create"))
        return QStringLiteral("Etichetă nouă: ") + quoted(details);
    if (type == QLatin1String("admin_tag_update"))
        return QStringLiteral("Etichetă modificată: ") + renamed(details);
    if (type == QLatin1String("admin_tag_delete"))
        return QStringLiteral("Etichetă ștearsă: ") + quoted(details);
    if (type == QLatin1String("admin_category_update"))
        return categoryChange(target(), details);
    if (type == QLatin1String("admin_weights_update"))
        return weightsChange(target(), details, chapterNames);
    if (type == QLatin1String("admin_user_role"))
        return roleChange(details);
    if (type == QLatin1String("admin_user_unlock"))
        return QStringLiteral("Cont deblocat: ") + details;
    if (type == QLatin1String("admin_user_logout_all"))
        return QStringLiteral("Delogat de pe toate dispozitivele: ") + details;
    const qsizetype prefix = type.indexOf(QLatin1String("admin_"));
    if (prefix >= 0)
        type.remove(prefix, 6);
    return type + QStringLiteral(" · ") + details;
}

QString AuditEntry::subtitle() const {
    const auto email = readTextOrNone(data_.value(QLatin1String("adminEmail")));
    const QJsonValue id = data_.value(QLatin1String("adminId"));
    const QString idText = id.isDouble() ? QString::number(id.toInteger()) : id.toString();
    return fmtDateTime(readInstant(data_.value(QLatin1String("createdAt")))) + QStringLiteral(" · ") +
           (email ? *email : QStringLiteral("admin ") + idText);
}
