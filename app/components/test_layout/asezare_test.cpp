#include "components/test_layout/asezare_test.h"

#include "components/common/content_page.h"
#include "components/question_card/poza_marita.h"
#include "components/test_layout/actiuni_navigare.h"
#include "components/test_layout/antet_test.h"
#include "components/test_layout/bara_inainte_inapoi.h"
#include "components/test_layout/casuta.h"
#include "components/test_layout/dialog_intrebari.h"
#include "components/test_layout/grila_numere.h"
#include "components/test_layout/potrivire_grila.h"
#include "components/test_layout/tablou_test.h"
#include "components/test_layout/zona_alba.h"
#include "state/theme.h"

#include <QCoro/QCoroSignal>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kGrilaMax = 150;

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

// Puts the widget in the holder; one it replaces is dropped once the current event is over.
void puneIn(QWidget* holder, QWidget* widget) {
    QWidget* old = inSlot(holder);
    if (old == widget)
        return;
    if (old) {
        holder->layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    if (widget) {
        holder->layout()->addWidget(widget);
        widget->show();
    }
}

// The number grid in a scroll area exactly as high as the grid, up to a limit.
class DerulareGrila : public QScrollArea {
public:
    explicit DerulareGrila(GrilaNumere* grila)
        : grila_(grila) {
        setObjectName(QStringLiteral("derulareGrila"));
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setWidget(grila);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(Casuta::kSize);
    }

    void fit() {
        const int height = qMin(kGrilaMax, grila_->heightForWidth(viewport()->width()));
        if (height != this->height())
            setFixedHeight(height);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fit();
    }

private:
    GrilaNumere* grila_;
};

// The wide navigation block; in the light zone of the "mixt" mode it sits on a white box.
class CutieNavigare : public QWidget {
public:
    CutieNavigare() {
        setObjectName(QStringLiteral("cutieNavigare"));
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        setAlba(false);
    }

    void setAlba(bool alba) {
        alba_ = alba;
        layout()->setContentsMargins(alba ? QMargins(14, 14, 14, 14) : QMargins());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!alba_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()), 18, 18);
    }

private:
    bool alba_ = false;
};

} // namespace

AsezareTest::AsezareTest(QWidget* parent)
    : QWidget(parent)
    , pozaMarita_(new PozaMarita(this)) {
    setObjectName(QStringLiteral("asezareTest"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

qreal AsezareTest::disponibilLat(qreal inaltimeOferita, bool cuPoza) {
    // The page's top and bottom padding, and the header row with the gap under it.
    return inaltimeOferita - (18 + 28) - (cuPoza ? 0 : 96 + 14);
}

qreal AsezareTest::disponibilIngust(qreal inaltimeOferita, qreal insetJos) {
    // The bottom bar and the page's vertical padding.
    return inaltimeOferita - 64 - insetJos - 20;
}

void AsezareTest::aseaza(Intrari intrari) {
    const bool newKey = !construita_ || intrari.cheie != cheie_;
    intrari_ = std::move(intrari);
    cheie_ = intrari_.cheie;
    pozaMarita_->setFlags({kImagineaIntai, kImagineaIntai && intrari_.carteCuPoza});
    if (!construita_ || formaDorita() != forma_)
        construieste();
    else
        umple();
    if (newKey)
        pagina_->verticalScrollBar()->setValue(0);
}

AsezareTest::Forma AsezareTest::formaDorita() const {
    return {esteIngusta(width()), kImagineaIntai && intrari_.carteCuPoza, intrari_.tablou != nullptr};
}

void AsezareTest::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!construita_)
        return;
    if (formaDorita() != forma_)
        construieste();
    else
        potriveste();
}

void AsezareTest::construieste() {
    forma_ = formaDorita();
    construita_ = true;
    // Keep the given widgets out of the arrangement that goes away.
    for (QWidget* w : {static_cast<QWidget*>(intrari_.antet), static_cast<QWidget*>(intrari_.tablou),
                       intrari_.carte, intrari_.panou}) {
        if (w) {
            w->hide();
            w->setParent(this);
        }
    }
    QPointer<QWidget> old = arrangement_;
    arrangement_ = forma_.ingusta ? construiesteIngust() : construiesteLat();
    layout()->addWidget(arrangement_);
    arrangement_->show();
    if (old) {
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    umple();
}

QWidget* AsezareTest::construiesteLat() {
    pagina_ = new ContentPage(nullptr, 1320, QMargins(20, 18, 20, 28), false);
    slotAntet_ = forma_.cuPoza ? nullptr : slot();
    slotTablou_ = forma_.tablou ? slot() : nullptr;
    if (slotAntet_) {
        auto* header = new QWidget;
        header->setObjectName(QStringLiteral("randAntet"));
        header->setFixedHeight(96);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(slotAntet_, 1, Qt::AlignTop);
        if (slotTablou_) {
            row->addSpacing(20);
            // The slot sizes itself from its content, so the fixed width goes on a box around it.
            auto* box = new QWidget;
            box->setFixedWidth(kLatimeColoana);
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(slotTablou_);
            column->addStretch();
            row->addWidget(box);
        }
        pagina_->addWidget(header);
        pagina_->addSpacing(14);
    }

    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);

    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("coloanaCarte"));
    potrivire_ = new PotrivireGrila(left, 0, true);
    slotCarte_ = slot();
    potrivire_->addWidget(new ZonaAlba(slotCarte_));
    row->addWidget(left, 1, Qt::AlignTop);

    coloanaDreapta_ = new QWidget;
    coloanaDreapta_->setObjectName(QStringLiteral("coloanaDreapta"));
    coloanaDreapta_->setFixedWidth(kLatimeColoana);
    auto* right = new QVBoxLayout(coloanaDreapta_);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    if (forma_.cuPoza && slotTablou_) {
        right->addWidget(slotTablou_);
        right->addSpacing(12);
    }
    slotPanou_ = slot();
    zonaPanou_ = new ZonaAlba(slotPanou_);
    right->addWidget(zonaPanou_, 0, Qt::AlignTop);
    right->addSpacing(12);
    right->addWidget(navigareLata());
    row->addWidget(coloanaDreapta_, 0, Qt::AlignTop);

    pagina_->addWidget(columns);
    mijloc_ = nullptr;
    return pagina_;
}

QWidget* AsezareTest::navigareLata() {
    auto* box = new CutieNavigare;
    bara_ = new BaraInainteInapoi({}, nullptr, false, box);
    grila_ = new GrilaNumere(0, 0, {}, {});
    box->layout()->addWidget(bara_);
    static_cast<QVBoxLayout*>(box->layout())->addSpacing(14);
    derulareGrila_ = new DerulareGrila(grila_);
    box->layout()->addWidget(derulareGrila_);
    auto* zone = new ZonaAlba(box);
    connect(zone, &ZonaAlba::schimbata, box,
            [box](bool light) { static_cast<CutieNavigare*>(box)->setAlba(light); });
    return zone;
}

QWidget* AsezareTest::construiesteIngust() {
    auto* arrangement = new QWidget;
    arrangement->setObjectName(QStringLiteral("asezareIngusta"));
    auto* outer = new QVBoxLayout(arrangement);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pagina_ = new ContentPage(nullptr, 760, QMargins(12, 10, 12, 10), false);
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("coloanaCarte"));
    potrivire_ = new PotrivireGrila(host, 0, false);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The column grows no further than its parts: the card decides how tall it may get.
    stack->setSizeConstraint(QLayout::SetMinAndMaxSize);
    slotAntet_ = forma_.cuPoza ? nullptr : slot();
    if (slotAntet_) {
        stack->addWidget(slotAntet_);
        stack->addSpacing(6);
    }
    slotTablou_ = forma_.tablou ? slot() : nullptr;
    if (slotTablou_) {
        stack->addWidget(slotTablou_);
        stack->addSpacing(8);
    }
    slotCarte_ = slot();
    stack->addWidget(new ZonaAlba(slotCarte_), 1);
    potrivire_->addWidget(column);
    pagina_->addWidget(host);
    pagina_->addSpacing(14);
    slotPanou_ = slot();
    zonaPanou_ = new ZonaAlba(slotPanou_);
    pagina_->addWidget(zonaPanou_);
    outer->addWidget(pagina_, 1);

    mijloc_ = new QPushButton;
    mijloc_->setObjectName(QStringLiteral("intrebarile"));
    mijloc_->setProperty("variant", QStringLiteral("text"));
    mijloc_->setStyleSheet(
        QStringLiteral("QPushButton { font-family: \"%1\"; font-weight: 700; font-size: 17px; "
                       "padding: 0px 6px; }")
            .arg(Theme::kHeadingFamily));
    mijloc_->setFixedHeight(46);
    mijloc_->setAutoDefault(false);
    connect(mijloc_, &QPushButton::clicked, this, [this] { arataIntrebarile(); });
    bara_ = new BaraInainteInapoi({}, mijloc_, true);
    grila_ = nullptr;
    derulareGrila_ = nullptr;

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("baraJos"));
    bar->setFixedHeight(64);
    bar->setAutoFillBackground(true);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 8, 8);
    barLayout->addWidget(bara_);
    outer->addWidget(new ZonaAlba(bar));
    return arrangement;
}

void AsezareTest::umple() {
    const bool compact = forma_.ingusta && forma_.cuPoza;
    if (intrari_.antet)
        intrari_.antet->setIngust(forma_.ingusta);
    if (intrari_.tablou)
        intrari_.tablou->setForma(forma_.ingusta, compact);

    // The header is not shown with a picture; it stays with the layout until replaced.
    if (antetAscuns_ && antetAscuns_ != intrari_.antet) {
        antetAscuns_->deleteLater();
        antetAscuns_ = nullptr;
    }
    if (slotAntet_) {
        puneIn(slotAntet_, intrari_.antet);
    } else if (intrari_.antet) {
        intrari_.antet->hide();
        intrari_.antet->setParent(this);
        antetAscuns_ = intrari_.antet;
    }
    if (slotTablou_)
        puneIn(slotTablou_, intrari_.tablou);
    puneIn(slotCarte_, intrari_.carte);
    puneIn(slotPanou_, intrari_.panou);
    actualizeazaNavigare();
    potriveste();
}

void AsezareTest::potriveste() {
    const qreal offered = height();
    if (forma_.ingusta) {
        potrivire_->setDisponibil(disponibilIngust(offered));
        return;
    }
    const qreal available = disponibilLat(offered, forma_.cuPoza);
    const bool fits = incapeLat(available);
    potrivire_->setDisponibil(fits ? available : 0);
    if (fits) {
        coloanaDreapta_->setFixedHeight(int(std::floor(available)));
    } else {
        coloanaDreapta_->setMinimumHeight(0);
        coloanaDreapta_->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // On a tall window the panel takes the height the navigation leaves.
    auto* right = static_cast<QVBoxLayout*>(coloanaDreapta_->layout());
    right->setStretchFactor(zonaPanou_, fits ? 1 : 0);
    right->setAlignment(zonaPanou_, fits ? Qt::Alignment() : Qt::AlignTop);
}

void AsezareTest::actualizeazaNavigare() {
    const int n = intrari_.count;
    const int i = intrari_.index;
    const ActiuniNavigare a = ActiuniNavigare::pentru(i, n, bool(intrari_.dupaUltima));
    // Actions read the current inputs when they run, not when they were made.
    const auto to = [this](std::optional<int> target) -> std::function<void()> {
        if (!target)
            return {};
        return [this, index = *target] {
            if (intrari_.mergiLa)
                intrari_.mergiLa(index);
        };
    };
    BaraInainteInapoi::Actiuni actions{to(a.inapoi), to(a.inainte), to(a.prima), to(a.ultima)};
    if (a.inainteDupaUltima)
        actions.inainte = [this] {
            if (intrari_.dupaUltima)
                intrari_.dupaUltima();
        };
    bara_->setActiuni(std::move(actions));
    if (mijloc_)
        mijloc_->setText(QStringLiteral("%1 / %2").arg(i + 1).arg(n));
    if (grila_) {
        grila_->setTap([this](int index) {
            if (intrari_.mergiLa)
                intrari_.mergiLa(index);
        });
        grila_->actualizeaza(n, i, intrari_.stareaLui);
        static_cast<DerulareGrila*>(derulareGrila_)->fit();
    }
}

QCoro::Task<> AsezareTest::arataIntrebarile() {
    QPointer<AsezareTest> self(this);
    QPointer<DialogIntrebari> dialog =
        new DialogIntrebari(window(), intrari_.count, intrari_.index, intrari_.stareaLui);
    dialog->setModal(true);
    dialog->show();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return;
    const std::optional<int> chosen = dialog->aleasa();
    dialog->deleteLater();
    if (!self || !chosen || !intrari_.mergiLa)
        co_return;
    intrari_.mergiLa(*chosen);
}
