/*
 * Builds the side menu from top to bottom, marks where the user is and turns clicks into signals.
 * Rows that open a page are also recorded in destinations_, which refresh() walks to set the
 * highlights; rows that start an activity only emit their signal. The account name and email are
 * kept in full in members, and showAccountTexts() shortens them again whenever the state or a
 * label's size or font changes. The constructor builds every part before its first refresh(),
 * which writes to them.
 */
#include "screens/home_shell/meniu_lateral.h"

#include "api/wording.h"
#include "components/design/icon.h"
#include "components/design/sigla.h"
#include "screens/home_shell/categorie_in_meniu.h"
#include "screens/home_shell/shell_rules.h"
#include "screens/home_shell/sub_element.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kSide = 12;
constexpr int kBadge = 40;

QString labelCss(const QString& font, int pixelSize, int weight, const QString& colour) {
    // The two strings go in with one call, so a percent sign in the first cannot be taken for a
    // place marker by the second. A size of 15 and weight of 600 end up as "font-size: 15px;
    // font-weight: 600;".
    return QStringLiteral("color: %1; font-family: \"%2\"; font-size: %3px; font-weight: %4;")
        .arg(colour, font)
        .arg(pixelSize)
        .arg(weight);
}

} // namespace

MeniuLateral::MeniuLateral(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("meniuLateral"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    category_ = new CategorieInMeniu(this);
    auto* categoryRow = new QHBoxLayout;
    categoryRow->setContentsMargins(kSide, 0, kSide, 10);
    categoryRow->addWidget(category_);
    layout->addLayout(categoryRow);
    // The stretch gives the entries all spare height, so the header, category and account box stay
    // in view while only the list scrolls.
    layout->addWidget(makeEntries(), 1);
    layout->addWidget(makeAccountBox());
    AppScope::of(this, &MeniuLateral::refresh);
    refresh();
}

QWidget* MeniuLateral::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 18, 16, 14);
    row->setSpacing(12);
    row->addWidget(new Sigla(42, header));
    auto* title = new PlainLabel(QStringLiteral("Velmora"), header);
    title->setObjectName(QStringLiteral("menuTitle"));
    title->setStyleSheet(labelCss(Theme::kHeadingFamily, 24, 800, QStringLiteral("white")));
    row->addWidget(title, 1);
    return header;
}

QWidget* MeniuLateral::makeEntries() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("menuEntries"));
    // The column follows the width of the viewport, so long labels wrap in their rows instead of
    // running off sideways, where no scroll bar is offered.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget;
    auto* list = new QVBoxLayout(column);
    // The side margin is 12 - 4 = 8, so the rows' rounded backgrounds reach 4 pixels further out
    // than the category selector above.
    list->setContentsMargins(kSide - 4, 4, kSide - 4, 12);
    list->setSpacing(2);
    scroll->setWidget(column);

    // Rows must be added in the order they are shown: this fills the layout and entries_ together,
    // and entry() relies on that order for its `after` argument. The row is returned so that calls
    // can be nested.
    const auto add = [this, list, column](ElementMeniu* entry) {
        entry->setParent(column);
        list->addWidget(entry);
        addEntry(entry);
        return entry;
    };
    const auto test = [this](ElementMeniu* entry, const QString& mode) {
        // mode is captured by value because the handler outlives the argument it came from.
        connect(entry, &QAbstractButton::clicked, this, [this, mode] { Q_EMIT testRequested(mode); });
    };
    // Forwards a click straight to a signal of the menu; the signal takes no argument, so the
    // checked flag of clicked() is dropped.
    const auto signal = [this](ElementMeniu* entry, void (MeniuLateral::*which)()) {
        connect(entry, &QAbstractButton::clicked, this, which);
    };
    const QColor blue = QColor::fromRgb(SubElement::kBlueBadge);
    const QColor amber = QColor::fromRgb(kAmber);

    // The area labels come from titlu(), so a menu heading and the title bar use the same words.
    add(addArea(0, QStringLiteral("home"), titlu(0, std::nullopt)));
    // The sub-page names passed here must match those areaPage() and titlu() compare with. Another
    // name in this area would open the dashboard under the title "Pornire".
    addOpen(add(new SubElement(QStringLiteral("Testare pe domenii"), 1, blue, 4)), 0,
            QStringLiteral("domenii"));
    signal(add(new SubElement(QStringLiteral("Testare pe toate domeniile"), 2, blue, 4)),
           &MeniuLateral::toateRequested);
    test(add(new SubElement(QStringLiteral("Simulare de examen"), 3, blue, 4)), QStringLiteral("simulare"));

    add(addArea(1, QStringLiteral("quiz"), titlu(1, std::nullopt)));
    // The badge counts from 1 while the index counts from 0. A mode without an entry in modeNames
    // is shown under its own code.
    for (qsizetype i = 0; i < pasi.size(); ++i)
        test(add(new SubElement(modeNames.value(pasi[i].mode, pasi[i].mode), int(i + 1), amber, 2)),
             pasi[i].mode);
    // Emits the same mode as the simulation row in the first area. Rows wired by `test` are not in
    // destinations_, so refresh() never highlights them.
    test(add(new SubElement(modeNames.value(QStringLiteral("simulare")), QStringLiteral("timer"))),
         QStringLiteral("simulare"));
    test(add(new SubElement(QStringLiteral("Exercițiu"), QStringLiteral("note"))),
         QStringLiteral("exercitiu"));
    test(add(new SubElement(QStringLiteral("Învățare"), QStringLiteral("school"))),
         QStringLiteral("invatare"));
    addOpen(add(new SubElement(QStringLiteral("Pe capitole"), QStringLiteral("book"))), 1,
            QStringLiteral("capitole"));
    test(add(new SubElement(QStringLiteral("Întrebări capcană"), QStringLiteral("warning"))),
         QStringLiteral("capcane"));
    signal(add(new ElementMeniu(QStringLiteral("video_library"), QStringLiteral("Grile cu video"))),
           &MeniuLateral::videoRequested);
    signal(add(new ElementMeniu(QStringLiteral("gavel"), QStringLiteral("Legislație"))),
           &MeniuLateral::legeRequested);

    add(addArea(2, QStringLiteral("insights"), titlu(2, std::nullopt)));
    // This row and the heading above both emit openRequested(2, std::nullopt). Only this one
    // lights up, since areaHighlighted() returns false for area 2.
    addOpen(add(new SubElement(QStringLiteral("Rezumat"), QStringLiteral("dashboard"))), 2, std::nullopt);
    addOpen(add(new SubElement(QStringLiteral("Pe capitole"), QStringLiteral("book"))), 2,
            QStringLiteral("capitole"));
    addOpen(add(new SubElement(QStringLiteral("Simulări"), QStringLiteral("timer"))), 2,
            QStringLiteral("simulari"));
    addOpen(add(new SubElement(QStringLiteral("Evoluție"), QStringLiteral("show_chart"))), 2,
            QStringLiteral("evolutie"));

    add(addArea(3, QStringLiteral("person"), titlu(3, std::nullopt)));
    // Created for everyone; refresh() shows it only to administrators, so a change of account
    // needs no rebuilding of the list.
    admin_ = add(new ElementMeniu(QStringLiteral("admin_panel_settings"), QStringLiteral("Administrare")));
    signal(admin_, &MeniuLateral::adminRequested);
    // Takes up spare height below the last row, so the rows stay together at the top of a tall
    // window.
    list->addStretch(1);
    return scroll;
}

ElementMeniu* MeniuLateral::addArea(int area, const QString& icon, const QString& label) {
    auto* entry = new ElementMeniu(icon, label);
    // The last field selects the highlighting rule in refresh(): areaHighlighted() for headings,
    // subEntryHighlighted() for the rows under them.
    destinations_.append({entry, area, std::nullopt, true});
    connect(entry, &QAbstractButton::clicked, this,
            [this, area] { Q_EMIT openRequested(area, std::nullopt); });
    return entry;
}

// Only records and connects the row. Placing it in the list is the task of `add`, which has to
// wrap the row before it is passed here.
void MeniuLateral::addOpen(ElementMeniu* entry, int area, std::optional<QString> sub) {
    destinations_.append({entry, area, sub, false});
    connect(entry, &QAbstractButton::clicked, this, [this, area, sub] { Q_EMIT openRequested(area, sub); });
}

void MeniuLateral::addEntry(ElementMeniu* entry) {
    entry->setObjectName(QStringLiteral("menuEntry"));
    entries_.append(entry);
}

QWidget* MeniuLateral::makeAccountBox() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("accountBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 8, 14);
    row->setSpacing(10);
    initials_ = new PlainLabel(box);
    initials_->setObjectName(QStringLiteral("initials"));
    initials_->setFixedSize(kBadge, kBadge);
    initials_->setAlignment(Qt::AlignCenter);
    // A radius of 40 / 2 = 20 on the 40 pixel square turns the badge into a circle.
    initials_->setStyleSheet(QStringLiteral("background: #F7B500; border-radius: %1px; ").arg(kBadge / 2) +
                             labelCss(Theme::kBodyFamily, 15, 700, QStringLiteral("#1B2029")));
    row->addWidget(initials_);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    name_ = new PlainLabel(box);
    name_->setObjectName(QStringLiteral("accountName"));
    name_->setStyleSheet(labelCss(Theme::kBodyFamily, 15, 600, QStringLiteral("white")));
    email_ = new PlainLabel(box);
    email_->setObjectName(QStringLiteral("accountEmail"));
    email_->setStyleSheet(labelCss(Theme::kBodyFamily, 12, 400, QStringLiteral("rgba(255,255,255,0.68)")));
    for (QLabel* label : {name_, email_}) {
        label->setMinimumWidth(0);
        // The width of the text is ignored by the layout. Otherwise a long email would widen the
        // box, and each shortened text would change the width it had been shortened for.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->installEventFilter(this);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);

    auto* signOut = new QToolButton(box);
    signOut->setObjectName(QStringLiteral("menuSignOut"));
    signOut->setToolTip(QStringLiteral("Ieșire din cont"));
    signOut->setAccessibleName(signOut->toolTip());
    signOut->setCursor(Qt::PointingHandCursor);
    signOut->setIconSize(QSize(22, 22));
    signOut->setIcon(
        Icon::icon(QStringLiteral("logout"), QColor(255, 255, 255, 215), 22, devicePixelRatioF()));
    signOut->setStyleSheet(QStringLiteral("QToolButton:hover { background: rgba(255,255,255,0.1); }"));
    connect(signOut, &QToolButton::clicked, this, &MeniuLateral::signOutRequested);
    row->addWidget(signOut);
    return box;
}

// Two rows are labelled "Pe capitole". Without `after` the one in the tests area is returned; with
// the progress heading as `after`, the one below it. The result is null when nothing matches or
// `after` is not in the list.
ElementMeniu* MeniuLateral::entry(const QString& label, const ElementMeniu* after) const {
    bool passed = after == nullptr;
    for (ElementMeniu* e : entries_) {
        if (passed && e->text() == label)
            return e;
        // Updated after the comparison, so `after` itself is never returned.
        passed = passed || e == after;
    }
    return nullptr;
}

void MeniuLateral::refresh() {
    const AppState& state = AppScope::read(this);
    for (const Destination& d : destinations_)
        d.entry->setHighlighted(d.isArea ? areaHighlighted(d.area, state.tab, state.tabSub)
                                         : subEntryHighlighted(d.area, d.sub, state.tab, state.tabSub));
    const std::optional<Category> current = state.currentCategory();
    // The subtitle is empty both when no category is chosen and when its name has no " - " part.
    category_->setCategory(
        menuCategoryLabel(current),
        current
            ? categorySubtitle(current->data().value(QStringLiteral("name")).toString()).value_or(QString())
            : QString());
    admin_->setVisible(state.account && state.account->isAdmin());
    // A missing name becomes "Contul meu", so the badge then shows "CM" and not a question mark.
    fullName_ = accountName(state.account ? state.account->displayName() : std::nullopt);
    fullEmail_ = state.account ? state.account->email().value_or(QString()) : QString();
    initials_->setText(initials(fullName_));
    showAccountTexts();
}

void MeniuLateral::showAccountTexts() {
    // The labels are as wide as the box leaves them; long texts end in an ellipsis.
    name_->setText(name_->fontMetrics().elidedText(fullName_, Qt::ElideRight, name_->width()));
    name_->setToolTip(PlainLabel::asToolTip(fullName_));
    // Without an address the row disappears and the name has the space to itself.
    email_->setVisible(!fullEmail_.isEmpty());
    email_->setText(email_->fontMetrics().elidedText(fullEmail_, Qt::ElideRight, email_->width()));
    email_->setToolTip(PlainLabel::asToolTip(fullEmail_));
}

void MeniuLateral::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgb(kNavy));
}

bool MeniuLateral::eventFilter(QObject* watched, QEvent* event) {
    // The labels get their real width only when the layout runs, possibly after refresh(), so the
    // texts are fitted again here. A font change alters the measurements without a resize.
    if ((watched == name_ || watched == email_) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        showAccountTexts();
    // The event is only observed; it goes on to the label, which still has to handle it.
    return QWidget::eventFilter(watched, event);
}
