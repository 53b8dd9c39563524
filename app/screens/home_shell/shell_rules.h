#pragma once

#include <QString>
#include <optional>

class Category;

// The home shell's decisions, kept free of widgets.

// The code as the menu selector and the choice tiles show it: "Redobândire", "Tr", else the code.
QString categoryCodeLabel(const QString& code);
// The label of the menu's category selector: "Alege" without a category, else "Redobândire",
// "Tr" or "Categoria " and the code.
QString menuCategoryLabel(const std::optional<Category>& category);
// The label of the narrow top bar's category chip: "Categoria", or "Categoria " and
// "Redobândire" or the code as it is.
QString chipCategoryLabel(const std::optional<Category>& category);
// The part of the name after the first " - ", first letter upper-cased; none without " - ".
std::optional<QString> categorySubtitle(const QString& name);

// The account box's name: the display name trimmed, "Contul meu" when missing or blank.
QString accountName(const std::optional<QString>& displayName);
// The first characters of the name's first two words, upper-cased; "?" without words.
QString initials(const QString& name);

// The top bar's title for an area and sub-page.
QString titlu(int area, const std::optional<QString>& sub);

// Whether the menu entry of the area is highlighted for the shown area and sub-page.
bool areaHighlighted(int area, int tab, const std::optional<QString>& tabSub);
// Whether the sub-entry that opens (area, sub) is highlighted for the shown area and sub-page.
bool subEntryHighlighted(int area, const std::optional<QString>& sub, int tab,
                         const std::optional<QString>& tabSub);

// Which page shows an area and sub-page, and under which identity.
struct AreaPage {
    enum class Kind { Domenii, Dashboard, Capitole, Tests, Progress, Account };
    Kind kind;
    // Prefix of the identity key; none for a page kept across navigation (the account area).
    std::optional<QString> keyPrefix = std::nullopt;
    bool progress = false;                     // the chapter list shows progress
    std::optional<QString> sub = std::nullopt; // the sub-page handed to the progress page
};
AreaPage areaPage(int tab, const std::optional<QString>& tabSub);
// The page's identity: prefix + category + "-" + data version + "-" + serial; empty without a prefix.
QString pageKey(const AreaPage& page, const QString& categoryCode, int dataVersion, int tabSerial);
