/*
 * Turns the tab, sub-page, category and account name into labels, highlights and a choice of page.
 * The shell and the menu ask these same functions, which keeps the title, the marked row and the
 * page shown in agreement. areaPage() picks the page and a key prefix, and pageKey() completes
 * that prefix into the identity by which the shell decides whether to keep the page. Nothing is
 * remembered between calls; results depend on the arguments alone.
 */
#include "screens/home_shell/shell_rules.h"

#include "api/category.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kRedobandire = QStringLiteral("REDOBANDIRE");
const QString kTr = QStringLiteral("TR");
const QString kCategoria = QStringLiteral("Categoria");

// False when there is no sub-page at all, so callers need no check of their own.
bool is(const std::optional<QString>& sub, const char* name) {
    return sub && *sub == QLatin1String(name);
}

} // namespace

QString categoryCodeLabel(const QString& code) {
    if (code == kRedobandire)
        return QStringLiteral("Redobândire");
    if (code == kTr)
        return QStringLiteral("Tr");
    return code;
}

QString menuCategoryLabel(const std::optional<Category>& category) {
    if (!category)
        return QStringLiteral("Alege");
    const QString code = category->code();
    // These two stand alone: "TR" gives "Tr", whereas "B" gives "Categoria B".
    if (code == kRedobandire || code == kTr)
        return categoryCodeLabel(code);
    return kCategoria + u' ' + code;
}

QString chipCategoryLabel(const std::optional<Category>& category) {
    if (!category)
        return kCategoria;
    const QString code = category->code();
    // Unlike the menu, the chip puts the word before every code and leaves "TR" as it is:
    // "Categoria TR", but "Categoria Redobândire".
    return kCategoria + u' ' + (code == kRedobandire ? categoryCodeLabel(code) : code);
}

std::optional<QString> categorySubtitle(const QString& name) {
    // Splits at the first separator only: "B - autoturisme - manual" gives "Autoturisme - manual".
    // A name that ends with the separator gives an empty string, not nullopt.
    const qsizetype at = name.indexOf(QStringLiteral(" - "));
    if (at < 0)
        return std::nullopt;
    QString rest = name.mid(at + 3);
    if (!rest.isEmpty())
        rest[0] = rest[0].toUpper();
    return rest;
}

QString accountName(const std::optional<QString>& displayName) {
    // Trimmed first, so a name made only of spaces counts as missing.
    const QString name = displayName.value_or(QString()).trimmed();
    return name.isEmpty() ? QStringLiteral("Contul meu") : name;
}

QString initials(const QString& name) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = name.split(spaces, Qt::SkipEmptyParts);
    QString out;
    // At most two words count: "Contul meu" gives "CM", and a single word gives one letter.
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        out += words[i].left(1).toUpper();
    return out.isEmpty() ? QStringLiteral("?") : out;
}

QString titlu(int area, const std::optional<QString>& sub) {
    if (area == 0 && is(sub, "domenii"))
        return QStringLiteral("Testare pe domenii");
    if (area == 1 && is(sub, "capitole"))
        return QStringLiteral("Pe capitole");
    if (area == 2 && is(sub, "capitole"))
        return QStringLiteral("Progres pe capitole");
    if (area == 2 && is(sub, "simulari"))
        return QStringLiteral("Simulări");
    if (area == 2 && is(sub, "evolutie"))
        return QStringLiteral("Evoluție");
    // Reached without a sub-page or with one not listed above, so an unknown name falls back to
    // the title of its area.
    switch (area) {
    case 0:
        return QStringLiteral("Pornire");
    case 1:
        return QStringLiteral("Teste");
    case 2:
        return QStringLiteral("Progres");
    default:
        return QStringLiteral("Cont");
    }
}

bool areaHighlighted(int area, int tab, const std::optional<QString>& tabSub) {
    // The first two areas mark their heading only while no sub-page is open, so heading and
    // sub-entry are not lit together. The account area has no sub-entries and ignores tabSub.
    switch (area) {
    case 0:
    case 1:
        return tab == area && !tabSub;
    case 3:
        return tab == 3;
    default:
        // The progress area shows where the user is through its sub-entries.
        return false;
    }
}

bool subEntryHighlighted(int area, const std::optional<QString>& sub, int tab,
                         const std::optional<QString>& tabSub) {
    if (tab != area)
        return false;
    // The progress summary is the area's page without a sub-page, also under its own name.
    const auto normal = [area](const std::optional<QString>& s) {
        return area == 2 && !s ? std::optional<QString>(QStringLiteral("rezumat")) : s;
    };
    // In area 2 an entry without a sub matches both a missing tabSub and "rezumat". In the other
    // areas a missing value matches only a missing one.
    return normal(sub) == normal(tabSub);
}

AreaPage areaPage(int tab, const std::optional<QString>& tabSub) {
    using Kind = AreaPage::Kind;
    switch (tab) {
    case 0:
        if (is(tabSub, "domenii"))
            return {.kind = Kind::Domenii, .keyPrefix = QStringLiteral("domenii-")};
        return {.kind = Kind::Dashboard, .keyPrefix = QStringLiteral("acasa-")};
    case 1:
        if (is(tabSub, "capitole"))
            return {.kind = Kind::Capitole, .keyPrefix = QStringLiteral("capitole-")};
        return {.kind = Kind::Tests, .keyPrefix = QStringLiteral("teste-")};
    case 2:
        // Same kind as the chapters page of tab 1, so the different prefix and flag are what make
        // the shell build a new page between the two.
        if (is(tabSub, "capitole"))
            return {
                .kind = Kind::Capitole, .keyPrefix = QStringLiteral("progres-capitole-"), .progress = true};
        // The sub-page is part of the prefix, for example "progres-simulari-", so moving between
        // progress sub-pages changes the key.
        return {.kind = Kind::Progress,
                .keyPrefix = QStringLiteral("progres-") + tabSub.value_or(QString()) + u'-',
                .sub = tabSub};
    default:
        return {.kind = Kind::Account};
    }
}

QString pageKey(const AreaPage& page, const QString& categoryCode, int dataVersion, int tabSerial) {
    // Without a prefix the key is empty whatever the other arguments are, so the account page is
    // not rebuilt when they change.
    if (!page.keyPrefix)
        return {};
    // Prefix "teste-", category "B", version 4 and serial 2 give "teste-B-4-2". The dash between
    // the numbers keeps 1 and 12 apart from 11 and 2.
    return *page.keyPrefix + categoryCode + u'-' + QString::number(dataVersion) + u'-' +
           QString::number(tabSerial);
}
