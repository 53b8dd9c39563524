#include "ui/theme.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QResource>

namespace {

struct TypeSpec {
    const char* name;
    bool heading;
    int pixelSize;
    QFont::Weight weight;
};

// Display and headline sizes follow the Material type scale; headings use the condensed family.
TypeSpec typeSpec(TextStyle style) {
    switch (style) {
    case TextStyle::DisplaySmall:
        return {"displaySmall", true, 36, QFont::ExtraBold};
    case TextStyle::HeadlineLarge:
        return {"headlineLarge", true, 32, QFont::ExtraBold};
    case TextStyle::HeadlineMedium:
        return {"headlineMedium", true, 28, QFont::ExtraBold};
    case TextStyle::HeadlineSmall:
        return {"headlineSmall", true, 24, QFont::Bold};
    case TextStyle::TitleLarge:
        return {"titleLarge", true, 22, QFont::Bold};
    case TextStyle::TitleMedium:
        return {"titleMedium", false, 16, QFont::Medium};
    case TextStyle::BodyLarge:
        return {"bodyLarge", false, 16, QFont::Normal};
    case TextStyle::BodyMedium:
        return {"bodyMedium", false, 14, QFont::Normal};
    case TextStyle::BodySmall:
        return {"bodySmall", false, 12, QFont::Normal};
    case TextStyle::LabelLarge:
        return {"labelLarge", false, 14, QFont::Medium};
    }
    return {"bodyMedium", false, 14, QFont::Normal};
}

constexpr TextStyle kAllStyles[] = {
    TextStyle::DisplaySmall, TextStyle::HeadlineLarge, TextStyle::HeadlineMedium, TextStyle::HeadlineSmall,
    TextStyle::TitleLarge,   TextStyle::TitleMedium,   TextStyle::BodyLarge,      TextStyle::BodyMedium,
    TextStyle::BodySmall,    TextStyle::LabelLarge,
};

QString weightCss(QFont::Weight w) {
    return QString::number(int(w));
}

QString rgba(const QColor& c, double alpha = 1.0) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(alpha * c.alphaF());
}

// Replaces @role placeholders of the stylesheet template with the scheme's colours.
QString fillColours(QString css, const ColorScheme& s) {
    const QList<std::pair<const char*, QColor>> roles = {
        {"onPrimaryContainer", s.onPrimaryContainer},
        {"primaryContainer", s.primaryContainer},
        {"onPrimary", s.onPrimary},
        {"primary", s.primary},
        {"onSecondaryContainer", s.onSecondaryContainer},
        {"secondaryContainer", s.secondaryContainer},
        {"onErrorContainer", s.onErrorContainer},
        {"errorContainer", s.errorContainer},
        {"onError", s.onError},
        {"error", s.error},
        {"onSurfaceVariant", s.onSurfaceVariant},
        {"surfaceContainerHighest", s.surfaceContainerHighest},
        {"surfaceContainerHigh", s.surfaceContainerHigh},
        {"surfaceContainerLow", s.surfaceContainerLow},
        {"surfaceContainer", s.surfaceContainer},
        {"surfaceVariant", s.surfaceVariant},
        {"onSurface", s.onSurface},
        {"surface", s.surface},
        {"inverseSurface", s.inverseSurface},
        {"onInverseSurface", s.onInverseSurface},
        {"inversePrimary", s.inversePrimary},
        {"outlineVariant", s.outlineVariant},
        {"outline", s.outline},
    };
    for (const auto& [name, colour] : roles)
        css.replace(QLatin1Char('@') + QLatin1String(name), colour.name());
    css.replace(QStringLiteral("%hover"), rgba(s.onSurface, 0.08));
    css.replace(QStringLiteral("%primaryHover"), rgba(s.primary, 0.08));
    css.replace(QStringLiteral("%disabledBg"), rgba(s.onSurface, 0.12));
    // The bundled icons are black; a light mark comes from its own file.
    css.replace(QStringLiteral("%checkMark"), s.onPrimary.lightness() > 127
                                                  ? QStringLiteral(":/img/check_white.svg")
                                                  : QStringLiteral(":/icons/filled/check.svg"));
    css.replace(QStringLiteral("%disabledFg"), rgba(s.onSurface, 0.38));
    return css;
}

const char* const kStyleTemplate = R"css(
QWidget { font-family: "Barlow"; font-size: 14px; color: @onSurface; }
QMainWindow, QDialog, QStackedWidget#navigator, QWidget#page { background: @surface; }
QToolTip { color: @onInverseSurface; background: @inverseSurface; border: none; padding: 4px 8px; border-radius: 4px; }

QPushButton {
    font-size: 16px; font-weight: 600; border-radius: 12px; padding: 14px 20px;
    background: @primary; color: @onPrimary; border: none;
}
QPushButton:hover { background: @primary; border: 2px solid @primaryContainer; padding: 12px 18px; }
QPushButton:focus { outline: none; }
QPushButton:disabled { background: %disabledBg; color: %disabledFg; }
QPushButton[variant="outlined"] {
    font-size: 15.5px; padding: 13px 18px; background: transparent; color: @primary; border: 1px solid @outline;
}
QPushButton[variant="outlined"]:hover { background: %primaryHover; padding: 13px 18px; border: 1px solid @outline; }
QPushButton[variant="outlined"]:disabled { color: %disabledFg; border-color: %disabledBg; background: transparent; }
QPushButton[variant="text"] {
    font-size: 15.5px; padding: 10px 12px; background: transparent; color: @primary; border: none;
}
QPushButton[variant="text"]:hover { background: %primaryHover; padding: 10px 12px; border: none; }
QPushButton[variant="text"]:disabled { color: %disabledFg; background: transparent; }
QPushButton[variant="chip"] {
    font-size: 14px; font-weight: 500; border-radius: 8px; padding: 6px 12px;
    background: transparent; color: @onSurfaceVariant; border: 1px solid @outline;
}
QPushButton[variant="chip"]:hover { background: %hover; padding: 6px 12px; border: 1px solid @outline; }
QPushButton[variant="chip"]:checked { background: @primary; color: @onPrimary; border: 1px solid @primary; }
QPushButton[variant="chip"]:checked:hover { background: @primary; border: 1px solid @onSurface; }
QPushButton[variant="chip"]:focus { border: 2px solid @onSurface; padding: 5px 11px; }
QPushButton[variant="chip"]:disabled { color: %disabledFg; border: 1px solid %disabledBg; background: transparent; }
QPushButton[variant="chip"]:checked:disabled { background: %disabledBg; }
QToolButton { border: none; border-radius: 20px; padding: 8px; background: transparent; }
QToolButton:hover { background: %hover; }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QComboBox {
    background: @surfaceContainerHighest; border: 1px solid @outline; border-radius: 12px;
    padding: 12px 14px; font-size: 16px; selection-background-color: @primary; selection-color: @onPrimary;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QComboBox:focus { border: 2px solid @primary; padding: 11px 13px; }
QLineEdit:disabled { color: %disabledFg; }
QComboBox QAbstractItemView { background: @surfaceContainer; border-radius: 8px; selection-background-color: %hover; }

QCalendarWidget QWidget#qt_calendar_navigationbar { background: @surfaceContainerHigh; border-radius: 12px; }
QCalendarWidget QToolButton { color: @onSurface; font-size: 16px; font-weight: 600; padding: 6px 10px; border-radius: 12px; }
QCalendarWidget QToolButton:hover { background: %hover; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0px; }
QCalendarWidget QMenu { background: @surfaceContainer; color: @onSurface; }
QCalendarWidget QMenu::item:selected { background: %hover; }
QCalendarWidget QSpinBox { font-size: 16px; padding: 4px 8px; border-radius: 8px; }

QFrame[card="true"] {
    background: @surfaceContainerLow; border: 1px solid @outlineVariant; border-radius: 16px; margin: 5px 0px;
}
QFrame[chip="true"] { border: 1px solid @outline; border-radius: 10px; padding: 4px 10px; }
QFrame[listTile="true"] { border-radius: 12px; }
QFrame[listTile="true"]:hover { background: %hover; }
QFrame[divider="true"] { background: @outlineVariant; max-height: 1px; min-height: 1px; margin: 12px 0px; border: none; }
QFrame[topBar="true"] { background: @surface; border: none; border-bottom: 1px solid @outlineVariant; }
QLabel[topBarTitle="true"] { font-family: "Barlow Condensed"; font-weight: 700; font-size: 24px; }
QLabel[errorText="true"] { color: @error; }
QLabel[muted="true"] { color: @onSurfaceVariant; }

QWidget#notice { background: @inverseSurface; border-radius: 8px; }
QWidget#notice QLabel { color: @onInverseSurface; font-size: 15px; }

QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { width: 10px; background: transparent; margin: 0px; }
QScrollBar:horizontal { height: 10px; background: transparent; margin: 0px; }
QScrollBar::handle:vertical { background: @outline; border-radius: 5px; min-height: 32px; }
QScrollBar::handle:horizontal { background: @outline; border-radius: 5px; min-width: 32px; }
QScrollBar::handle:hover { background: @onSurfaceVariant; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QCheckBox, QRadioButton { spacing: 10px; font-size: 15px; }
QCheckBox::indicator { width: 18px; height: 18px; border: 2px solid @outline; border-radius: 5px; background: transparent; }
QCheckBox::indicator:hover { border-color: @primary; }
QCheckBox::indicator:checked { background: @primary; border-color: @primary; image: url(%checkMark); }
QCheckBox::indicator:disabled { border-color: %disabledBg; background: transparent; }
QCheckBox::indicator:checked:disabled { background: %disabledBg; }
)css";

} // namespace

Theme::Theme(bool dark)
    : scheme_(ColorScheme::fromSeed(QColor::fromRgb(kSeed), dark)) {}

void Theme::loadFonts() {
    static const bool loaded = [] {
        // The resources live in a static library, whose initialiser the linker may drop.
        Q_INIT_RESOURCE(assets);
        // Registered by path from the host's data folder, a font file is mapped only while the font
        // database reads it and while one of its faces draws, instead of all seven staying resident
        // inside the module. Without a data folder (tools that run without the host) the module's
        // copies serve, stored uncompressed so that they are read in place.
        // No name filter: a wildcard filter compiles a regular expression, and with it the code of
        // PCRE and its JIT, which nothing else needs at start.
        const bool onDisk = QFileInfo(QStringLiteral("assets:fonts")).isDir();
        QDirIterator it(onDisk ? QStringLiteral("assets:fonts") : QStringLiteral(":/fonts"), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".ttf")))
                continue;
            if (onDisk)
                QFontDatabase::addApplicationFont(it.fileInfo().canonicalFilePath());
            else
                QFontDatabase::addApplicationFontFromData(QResource(path).uncompressedData());
        }
        return true;
    }();
    Q_UNUSED(loaded);
}

QPalette Theme::palette() const {
    const ColorScheme& s = scheme_;
    QPalette p;
    p.setColor(QPalette::Window, s.surface);
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, s.surfaceContainerHighest);
    p.setColor(QPalette::AlternateBase, s.surfaceContainer);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::PlaceholderText, s.onSurfaceVariant);
    p.setColor(QPalette::Button, s.surfaceContainerHigh);
    p.setColor(QPalette::ButtonText, s.onSurface);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, s.primary);
    p.setColor(QPalette::ToolTipBase, s.inverseSurface);
    p.setColor(QPalette::ToolTipText, s.onInverseSurface);
    p.setColor(QPalette::BrightText, s.error);
    p.setColor(QPalette::Mid, s.outline);
    p.setColor(QPalette::Dark, s.outlineVariant);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role,
                   QColor(s.onSurface.red(), s.onSurface.green(), s.onSurface.blue(), 97));
    return p;
}

QString Theme::styleSheet() const {
    QString css = fillColours(QString::fromUtf8(kStyleTemplate), scheme_);
    for (TextStyle style : kAllStyles) {
        const TypeSpec t = typeSpec(style);
        css += QStringLiteral(
                   "QLabel[textStyle=\"%1\"] { font-family: \"%2\"; font-size: %3px; font-weight: %4; }\n")
                   .arg(QLatin1String(t.name), t.heading ? kHeadingFamily : kBodyFamily)
                   .arg(t.pixelSize)
                   .arg(weightCss(t.weight));
    }
    return css;
}

QFont Theme::font(TextStyle style) {
    const TypeSpec t = typeSpec(style);
    QFont f(t.heading ? kHeadingFamily : kBodyFamily);
    f.setPixelSize(t.pixelSize);
    f.setWeight(t.weight);
    return f;
}

QString Theme::styleName(TextStyle style) {
    return QLatin1String(typeSpec(style).name);
}

const Theme& Theme::of(bool dark) {
    static const Theme lightTheme(false);
    static const Theme darkTheme(true);
    return dark ? darkTheme : lightTheme;
}
