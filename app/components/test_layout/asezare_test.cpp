#include "components/test_layout/asezare_test.h"

#include "components/common/content_page.h"
#include "components/common/derulare_tastatura.h"
#include "components/question_card/poza_marita.h"
#include "components/question_card/varianta.h"
#include "components/test_layout/antet_test.h"
#include "components/test_layout/bara_inainte_inapoi.h"
#include "components/test_layout/casuta.h"
#include "components/test_layout/grila_numere.h"
#include "components/test_layout/keys_dialog.h"
#include "components/test_layout/navigation_targets.h"
#include "components/test_layout/potrivire_grila.h"
#include "components/test_layout/questions_dialog.h"
#include "components/test_layout/tablou_test.h"
#include "components/test_layout/zona_alba.h"
#include "ui/navigator.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

namespace {

constexpr int kGridMaxHeight = 150;

// A holder of one widget that takes its limits, so it can be refilled in place.
QWidget* slot() {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    return holder;
}

QWidget* inSlot(const QWidget* holder) {
    QLayout* layout = holder->layout();
    return layout->count() > 0 ? layout->itemAt(0)->widget() : nullptr;
}

// The number grid in a scroll area exactly as high as the grid, up to a limit.
class GridScroll : public QScrollArea {
public:
    explicit GridScroll(GrilaNumere* grid)
        : grid_(grid) {
        setObjectName(QStringLiteral("derulareGrila"));
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setWidget(grid);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(Casuta::kSize);
    }

    void fit() {
        const int height = qMin(kGridMaxHeight, grid_->heightForWidth(viewport()->width()));
        if (height != this->height())
            setFixedHeight(height);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fit();
    }

private:
    GrilaNumere* grid_;
};

// The wide navigation block; in the light zone of the "mixt" mode it sits on a white box.
class NavigationBox : public QWidget {
public:
    NavigationBox() {
        setObjectName(QStringLiteral("cutieNavigare"));
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        setWhite(false);
    }

    void setWhite(bool white) {
        white_ = white;
        layout()->setContentsMargins(white ? QMargins(14, 14, 14, 14) : QMargins());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!white_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), 18, 18);
    }

private:
    bool white_ = false;
};

} // namespace

AsezareTest::AsezareTest(QWidget* parent)
    : QWidget(parent)
    , pozaMarita_(new PozaMarita(this)) {
    setObjectName(QStringLiteral("asezareTest"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Installed after the keyboard scrolling, so Page Up/Down reach the questions first.
    qApp->installEventFilter(this);
}

qreal AsezareTest::wideAvailable(qreal offeredHeight, bool withPicture) {
    // The page's top and bottom padding, and the header row with the gap under it.
    return offeredHeight - (18 + 28) - (withPicture ? 0 : 96 + 14);
}

qreal AsezareTest::narrowAvailable(qreal offeredHeight, qreal bottomInset) {
    // The bottom bar and the page's vertical padding.
    return offeredHeight - 64 - bottomInset - 20;
}

void AsezareTest::setInputs(Inputs inputs) {
    const bool newKey = !built_ || inputs.key != key_;
    inputs_ = std::move(inputs);
    key_ = inputs_.key;
    pozaMarita_->setFlags({kImageFirst, kImageFirst && inputs_.cardHasPicture});
    if (!built_ || wantedShape() != shape_)
        build();
    else
        fillSlots();
    if (newKey)
        p_.page->verticalScrollBar()->setValue(0);
}

AsezareTest::Shape AsezareTest::wantedShape() const {
    return {isNarrow(width()), kImageFirst && inputs_.cardHasPicture, inputs_.board != nullptr};
}

void AsezareTest::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!built_)
        return;
    if (wantedShape() != shape_)
        build();
    else
        fitHeight();
}

void AsezareTest::build() {
    if (built_) {
        release(p_);
        p_.root->hide();
    }
    shape_ = wantedShape();
    built_ = true;
    Parts& kept = arrangements_[arrangementIndex(shape_)];
    if (!kept.root) {
        p_ = {};
        if (shape_.narrow)
            buildNarrow();
        else
            buildWide();
        layout()->addWidget(p_.root);
        kept = p_;
    }
    p_ = kept;
    p_.root->show();
    fillSlots();
}

void AsezareTest::release(const Parts& parts) {
    for (QWidget* slot : {parts.headerSlot, parts.boardSlot, parts.cardSlot, parts.panelSlot}) {
        if (QWidget* held = slot ? inSlot(slot) : nullptr) {
            slot->layout()->removeWidget(held);
            putAside(held);
        }
    }
}

void AsezareTest::putAside(QWidget* widget) {
    widget->hide();
    widget->setParent(this);
}

// Puts the widget in the holder; the one it replaces is put aside.
void AsezareTest::putIn(QWidget* holder, QWidget* widget) {
    QWidget* old = inSlot(holder);
    if (old == widget)
        return;
    if (old) {
        holder->layout()->removeWidget(old);
        putAside(old);
    }
    if (widget) {
        holder->layout()->addWidget(widget);
        widget->show();
    }
}

void AsezareTest::buildWide() {
    p_.page = new ContentPage(nullptr, 1320, QMargins(20, 18, 20, 28), false);
    p_.headerSlot = shape_.withPicture ? nullptr : slot();
    p_.boardSlot = shape_.board ? slot() : nullptr;
    if (p_.headerSlot) {
        auto* header = new QWidget;
        header->setObjectName(QStringLiteral("randAntet"));
        header->setFixedHeight(96);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(p_.headerSlot, 1, Qt::AlignTop);
        if (p_.boardSlot) {
            row->addSpacing(20);
            // The slot sizes itself from its content, so the fixed width goes on a box around it.
            auto* box = new QWidget;
            box->setFixedWidth(kColumnWidth);
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(p_.boardSlot);
            column->addStretch();
            row->addWidget(box);
        }
        p_.page->addWidget(header);
        p_.page->addSpacing(14);
    }

    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);

    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("coloanaCarte"));
    p_.cardFit = new PotrivireGrila(left, 0, true);
    p_.cardSlot = slot();
    p_.cardFit->addWidget(new ZonaAlba(p_.cardSlot));
    row->addWidget(left, 1, Qt::AlignTop);

    p_.rightColumn = new QWidget;
    p_.rightColumn->setObjectName(QStringLiteral("coloanaDreapta"));
    p_.rightColumn->setFixedWidth(kColumnWidth);
    auto* right = new QVBoxLayout(p_.rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    if (shape_.withPicture && p_.boardSlot) {
        right->addWidget(p_.boardSlot);
        right->addSpacing(12);
    }
    p_.panelSlot = slot();
    p_.panelZone = new ZonaAlba(p_.panelSlot);
    right->addWidget(p_.panelZone, 0, Qt::AlignTop);
    right->addSpacing(12);
    right->addWidget(wideNavigation());
    row->addWidget(p_.rightColumn, 0, Qt::AlignTop);

    p_.page->addWidget(columns);
    p_.root = p_.page;
}

QWidget* AsezareTest::wideNavigation() {
    auto* box = new NavigationBox;
    p_.bar = new BaraInainteInapoi({}, nullptr, false, box);
    p_.grid = new GrilaNumere(0, 0, {}, {});
    box->layout()->addWidget(p_.bar);
    static_cast<QVBoxLayout*>(box->layout())->addSpacing(14);
    p_.gridScroll = new GridScroll(p_.grid);
    box->layout()->addWidget(p_.gridScroll);
    QPushButton* keys = keysButton();
    box->layout()->addWidget(keys);
    box->layout()->setAlignment(keys, Qt::AlignRight);
    auto* zone = new ZonaAlba(box);
    connect(zone, &ZonaAlba::changed, box,
            [box](bool light) { static_cast<NavigationBox*>(box)->setWhite(light); });
    return zone;
}

void AsezareTest::buildNarrow() {
    auto* arrangement = new QWidget;
    arrangement->setObjectName(QStringLiteral("asezareIngusta"));
    auto* outer = new QVBoxLayout(arrangement);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    p_.page = new ContentPage(nullptr, 760, QMargins(12, 10, 12, 10), false);
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("coloanaCarte"));
    p_.cardFit = new PotrivireGrila(host, 0, false);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The column grows no further than its parts: the card decides how tall it may get.
    stack->setSizeConstraint(QLayout::SetMinAndMaxSize);
    p_.headerSlot = shape_.withPicture ? nullptr : slot();
    if (p_.headerSlot) {
        stack->addWidget(p_.headerSlot);
        stack->addSpacing(6);
    }
    p_.boardSlot = shape_.board ? slot() : nullptr;
    if (p_.boardSlot) {
        stack->addWidget(p_.boardSlot);
        stack->addSpacing(8);
    }
    p_.cardSlot = slot();
    stack->addWidget(new ZonaAlba(p_.cardSlot), 1);
    p_.cardFit->addWidget(column);
    p_.page->addWidget(host);
    p_.page->addSpacing(14);
    p_.panelSlot = slot();
    p_.panelZone = new ZonaAlba(p_.panelSlot);
    p_.page->addWidget(p_.panelZone);
    p_.page->addWidget(keysButton(), 0, Qt::AlignRight);
    outer->addWidget(p_.page, 1);

    p_.middle = new QPushButton;
    p_.middle->setObjectName(QStringLiteral("intrebarile"));
    p_.middle->setProperty("variant", QStringLiteral("text"));
    p_.middle->setStyleSheet(
        QStringLiteral("QPushButton { font-family: \"%1\"; font-weight: 700; font-size: 17px; "
                       "padding: 0px 6px; }")
            .arg(Theme::kHeadingFamily));
    p_.middle->setFixedHeight(46);
    p_.middle->setAutoDefault(false);
    connect(p_.middle, &QPushButton::clicked, this, [this] { showQuestions(); });
    p_.bar = new BaraInainteInapoi({}, p_.middle, true);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("baraJos"));
    bar->setFixedHeight(64);
    bar->setAutoFillBackground(true);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 8, 8);
    barLayout->addWidget(p_.bar);
    outer->addWidget(new ZonaAlba(bar));
    p_.root = arrangement;
}

void AsezareTest::fillSlots() {
    const bool compact = shape_.narrow && shape_.withPicture;
    if (inputs_.header)
        inputs_.header->setNarrow(shape_.narrow);
    if (inputs_.board)
        inputs_.board->setShape(shape_.narrow, compact);

    // The header is not shown with a picture.
    if (p_.headerSlot)
        putIn(p_.headerSlot, inputs_.header);
    else if (inputs_.header)
        putAside(inputs_.header);
    if (p_.boardSlot)
        putIn(p_.boardSlot, inputs_.board);
    putIn(p_.cardSlot, inputs_.card);
    putIn(p_.panelSlot, inputs_.panel);
    updateNavigation();
    fitHeight();
}

void AsezareTest::fitHeight() {
    const qreal offered = height();
    if (shape_.narrow) {
        p_.cardFit->setAvailableHeight(narrowAvailable(offered));
        return;
    }
    const qreal available = wideAvailable(offered, shape_.withPicture);
    const bool fits = wideFits(available);
    p_.cardFit->setAvailableHeight(fits ? available : 0);
    if (fits) {
        p_.rightColumn->setFixedHeight(int(std::floor(available)));
    } else {
        p_.rightColumn->setMinimumHeight(0);
        p_.rightColumn->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // On a tall window the panel takes the height the navigation leaves.
    auto* right = static_cast<QVBoxLayout*>(p_.rightColumn->layout());
    right->setStretchFactor(p_.panelZone, fits ? 1 : 0);
    right->setAlignment(p_.panelZone, fits ? Qt::Alignment() : Qt::AlignTop);
}

void AsezareTest::updateNavigation() {
    const int n = inputs_.count;
    const int i = inputs_.index;
    const NavigationTargets a = NavigationTargets::forPosition(i, n, bool(inputs_.afterLast));
    // Actions read the current inputs when they run, not when they were made.
    const auto to = [this](std::optional<int> target) -> std::function<void()> {
        if (!target)
            return {};
        return [this, index = *target] {
            if (inputs_.goTo)
                inputs_.goTo(index);
        };
    };
    BaraInainteInapoi::Actions actions{to(a.back), to(a.forward), to(a.first), to(a.last)};
    if (a.forwardAfterLast)
        actions.forward = [this] {
            if (inputs_.afterLast)
                inputs_.afterLast();
        };
    p_.bar->setActions(std::move(actions));
    if (p_.middle)
        p_.middle->setText(QStringLiteral("%1 / %2").arg(i + 1).arg(n));
    if (p_.grid) {
        p_.grid->setTap([this](int index) {
            if (inputs_.goTo)
                inputs_.goTo(index);
        });
        p_.grid->refresh(n, i, inputs_.stateOf);
        static_cast<GridScroll*>(p_.gridScroll)->fit();
    }
}

QCoro::Task<> AsezareTest::showQuestions() {
    QPointer<AsezareTest> self(this);
    QPointer<QuestionsDialog> dialog =
        new QuestionsDialog(window(), inputs_.count, inputs_.index, inputs_.stateOf);
    dialog->setModal(true);
    dialog->show();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return;
    const std::optional<int> chosen = dialog->chosen();
    dialog->deleteLater();
    if (!self || !chosen || !inputs_.goTo)
        co_return;
    inputs_.goTo(*chosen);
}

QPushButton* AsezareTest::keysButton() {
    auto* button = new QPushButton(QStringLiteral("Taste"));
    button->setObjectName(QStringLiteral("taste"));
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setToolTip(QStringLiteral("Tastele paginii"));
    connect(button, &QPushButton::clicked, this, [this] { showKeys(); });
    return button;
}

QCoro::Task<> AsezareTest::showKeys() {
    QPointer<KeysDialog> dialog = new KeysDialog(window());
    dialog->setModal(true);
    dialog->show();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
}

bool AsezareTest::eventFilter(QObject* watched, QEvent* event) {
    // Every hardware key reaches its window first; taking it there sees each key once, before
    // the focused button would take Enter for itself.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !takesKeysOf(watched))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return handleKey(key->key(), key->modifiers());
}

bool AsezareTest::takesKeysOf(const QObject* window) const {
    if (!built_ || !isVisible() || QApplication::activePopupWidget() || !this->window()->windowHandle() ||
        this->window()->windowHandle() != window)
        return false;
    if (DerulareTastatura::editsText(static_cast<const QWindow*>(window)->focusObject()))
        return false;
    // Within a page stack only the page on top answers.
    for (const QWidget* w = this; w && w->parentWidget(); w = w->parentWidget())
        if (auto* navigator = qobject_cast<const Navigator*>(w->parentWidget()))
            return navigator->currentWidget() == w;
    return true;
}

bool AsezareTest::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    if (key >= Qt::Key_A && key <= Qt::Key_D) {
        if (!inputs_.card)
            return false;
        const QString letter(QChar(u'A' + (key - Qt::Key_A)));
        for (Varianta* variant : inputs_.card->findChildren<Varianta*>()) {
            if (variant->letter() == letter && variant->isVisible() && variant->isEnabled()) {
                variant->click();
                return true;
            }
        }
        return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QAbstractButton* primary = inputs_.primary;
        if (!primary || !primary->isVisible() || !primary->isEnabled())
            return false;
        primary->click();
        return true;
    }
    const NavigationTargets targets =
        NavigationTargets::forPosition(inputs_.index, inputs_.count, bool(inputs_.afterLast));
    if (key == Qt::Key_Left || key == Qt::Key_PageUp) {
        if (!targets.back || !inputs_.goTo)
            return false;
        inputs_.goTo(*targets.back);
        return true;
    }
    if (key == Qt::Key_Right || key == Qt::Key_PageDown) {
        if (targets.forward && inputs_.goTo) {
            inputs_.goTo(*targets.forward);
            return true;
        }
        if (targets.forwardAfterLast) {
            inputs_.afterLast();
            return true;
        }
    }
    return false;
}
