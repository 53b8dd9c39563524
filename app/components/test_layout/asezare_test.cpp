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
#include "ui/theme.h"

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
        p_.pagina->verticalScrollBar()->setValue(0);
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
    if (construita_) {
        elibereaza(p_);
        p_.radacina->hide();
    }
    forma_ = formaDorita();
    construita_ = true;
    Parti& pastrate = aranjamente_[indice(forma_)];
    if (!pastrate.radacina) {
        p_ = {};
        if (forma_.ingusta)
            construiesteIngust();
        else
            construiesteLat();
        layout()->addWidget(p_.radacina);
        pastrate = p_;
    }
    p_ = pastrate;
    p_.radacina->show();
    umple();
}

// Empties the slots of an arrangement that is left: the given widgets come back to the layout,
// hidden; those of earlier questions are dropped.
void AsezareTest::elibereaza(const Parti& parti) {
    const QList<QWidget*> date{intrari_.antet, intrari_.tablou, intrari_.carte, intrari_.panou};
    for (QWidget* slot : {parti.slotAntet, parti.slotTablou, parti.slotCarte, parti.slotPanou}) {
        QWidget* held = slot ? inSlot(slot) : nullptr;
        if (!held)
            continue;
        slot->layout()->removeWidget(held);
        held->hide();
        held->setParent(this);
        if (!date.contains(held))
            held->deleteLater();
    }
}

void AsezareTest::construiesteLat() {
    p_.pagina = new ContentPage(nullptr, 1320, QMargins(20, 18, 20, 28), false);
    p_.slotAntet = forma_.cuPoza ? nullptr : slot();
    p_.slotTablou = forma_.tablou ? slot() : nullptr;
    if (p_.slotAntet) {
        auto* header = new QWidget;
        header->setObjectName(QStringLiteral("randAntet"));
        header->setFixedHeight(96);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(p_.slotAntet, 1, Qt::AlignTop);
        if (p_.slotTablou) {
            row->addSpacing(20);
            // The slot sizes itself from its content, so the fixed width goes on a box around it.
            auto* box = new QWidget;
            box->setFixedWidth(kLatimeColoana);
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(p_.slotTablou);
            column->addStretch();
            row->addWidget(box);
        }
        p_.pagina->addWidget(header);
        p_.pagina->addSpacing(14);
    }

    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);

    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("coloanaCarte"));
    p_.potrivire = new PotrivireGrila(left, 0, true);
    p_.slotCarte = slot();
    p_.potrivire->addWidget(new ZonaAlba(p_.slotCarte));
    row->addWidget(left, 1, Qt::AlignTop);

    p_.coloanaDreapta = new QWidget;
    p_.coloanaDreapta->setObjectName(QStringLiteral("coloanaDreapta"));
    p_.coloanaDreapta->setFixedWidth(kLatimeColoana);
    auto* right = new QVBoxLayout(p_.coloanaDreapta);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    if (forma_.cuPoza && p_.slotTablou) {
        right->addWidget(p_.slotTablou);
        right->addSpacing(12);
    }
    p_.slotPanou = slot();
    p_.zonaPanou = new ZonaAlba(p_.slotPanou);
    right->addWidget(p_.zonaPanou, 0, Qt::AlignTop);
    right->addSpacing(12);
    right->addWidget(navigareLata());
    row->addWidget(p_.coloanaDreapta, 0, Qt::AlignTop);

    p_.pagina->addWidget(columns);
    p_.radacina = p_.pagina;
}

QWidget* AsezareTest::navigareLata() {
    auto* box = new CutieNavigare;
    p_.bara = new BaraInainteInapoi({}, nullptr, false, box);
    p_.grila = new GrilaNumere(0, 0, {}, {});
    box->layout()->addWidget(p_.bara);
    static_cast<QVBoxLayout*>(box->layout())->addSpacing(14);
    p_.derulareGrila = new DerulareGrila(p_.grila);
    box->layout()->addWidget(p_.derulareGrila);
    auto* zone = new ZonaAlba(box);
    connect(zone, &ZonaAlba::schimbata, box,
            [box](bool light) { static_cast<CutieNavigare*>(box)->setAlba(light); });
    return zone;
}

void AsezareTest::construiesteIngust() {
    auto* arrangement = new QWidget;
    arrangement->setObjectName(QStringLiteral("asezareIngusta"));
    auto* outer = new QVBoxLayout(arrangement);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    p_.pagina = new ContentPage(nullptr, 760, QMargins(12, 10, 12, 10), false);
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("coloanaCarte"));
    p_.potrivire = new PotrivireGrila(host, 0, false);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The column grows no further than its parts: the card decides how tall it may get.
    stack->setSizeConstraint(QLayout::SetMinAndMaxSize);
    p_.slotAntet = forma_.cuPoza ? nullptr : slot();
    if (p_.slotAntet) {
        stack->addWidget(p_.slotAntet);
        stack->addSpacing(6);
    }
    p_.slotTablou = forma_.tablou ? slot() : nullptr;
    if (p_.slotTablou) {
        stack->addWidget(p_.slotTablou);
        stack->addSpacing(8);
    }
    p_.slotCarte = slot();
    stack->addWidget(new ZonaAlba(p_.slotCarte), 1);
    p_.potrivire->addWidget(column);
    p_.pagina->addWidget(host);
    p_.pagina->addSpacing(14);
    p_.slotPanou = slot();
    p_.zonaPanou = new ZonaAlba(p_.slotPanou);
    p_.pagina->addWidget(p_.zonaPanou);
    outer->addWidget(p_.pagina, 1);

    p_.mijloc = new QPushButton;
    p_.mijloc->setObjectName(QStringLiteral("intrebarile"));
    p_.mijloc->setProperty("variant", QStringLiteral("text"));
    p_.mijloc->setStyleSheet(
        QStringLiteral("QPushButton { font-family: \"%1\"; font-weight: 700; font-size: 17px; "
                       "padding: 0px 6px; }")
            .arg(Theme::kHeadingFamily));
    p_.mijloc->setFixedHeight(46);
    p_.mijloc->setAutoDefault(false);
    connect(p_.mijloc, &QPushButton::clicked, this, [this] { arataIntrebarile(); });
    p_.bara = new BaraInainteInapoi({}, p_.mijloc, true);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("baraJos"));
    bar->setFixedHeight(64);
    bar->setAutoFillBackground(true);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 8, 8);
    barLayout->addWidget(p_.bara);
    outer->addWidget(new ZonaAlba(bar));
    p_.radacina = arrangement;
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
    if (p_.slotAntet) {
        puneIn(p_.slotAntet, intrari_.antet);
    } else if (intrari_.antet) {
        intrari_.antet->hide();
        intrari_.antet->setParent(this);
        antetAscuns_ = intrari_.antet;
    }
    if (p_.slotTablou)
        puneIn(p_.slotTablou, intrari_.tablou);
    puneIn(p_.slotCarte, intrari_.carte);
    puneIn(p_.slotPanou, intrari_.panou);
    actualizeazaNavigare();
    potriveste();
}

void AsezareTest::potriveste() {
    const qreal offered = height();
    if (forma_.ingusta) {
        p_.potrivire->setDisponibil(disponibilIngust(offered));
        return;
    }
    const qreal available = disponibilLat(offered, forma_.cuPoza);
    const bool fits = incapeLat(available);
    p_.potrivire->setDisponibil(fits ? available : 0);
    if (fits) {
        p_.coloanaDreapta->setFixedHeight(int(std::floor(available)));
    } else {
        p_.coloanaDreapta->setMinimumHeight(0);
        p_.coloanaDreapta->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // On a tall window the panel takes the height the navigation leaves.
    auto* right = static_cast<QVBoxLayout*>(p_.coloanaDreapta->layout());
    right->setStretchFactor(p_.zonaPanou, fits ? 1 : 0);
    right->setAlignment(p_.zonaPanou, fits ? Qt::Alignment() : Qt::AlignTop);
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
    p_.bara->setActiuni(std::move(actions));
    if (p_.mijloc)
        p_.mijloc->setText(QStringLiteral("%1 / %2").arg(i + 1).arg(n));
    if (p_.grila) {
        p_.grila->setTap([this](int index) {
            if (intrari_.mergiLa)
                intrari_.mergiLa(index);
        });
        p_.grila->actualizeaza(n, i, intrari_.stareaLui);
        static_cast<DerulareGrila*>(p_.derulareGrila)->fit();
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
