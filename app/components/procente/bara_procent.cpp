#include "components/procente/bara_procent.h"

#include "components/procente/buton_explicatie.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The bar itself: a track with the filled share over it, both rounded at half the height.
class Bara : public QWidget {
public:
    Bara(const double* valoare, int inaltime)
        : valoare_(valoare) {
        setObjectName(QStringLiteral("bara"));
        setFixedHeight(inaltime);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const qreal radius = height() / 2.0;
        p.setBrush(palette().color(QPalette::Base));
        p.drawRoundedRect(QRectF(rect()), radius, radius);
        const qreal filled = width() * BaraProcent::umplere(*valoare_);
        if (filled <= 0)
            return;
        p.setBrush(palette().color(QPalette::Highlight));
        p.drawRoundedRect(QRectF(0, 0, filled, height()), radius, radius);
    }

private:
    const double* valoare_;
};

} // namespace

BaraProcent::BaraProcent(Marime marime, double valoare, int inaltimeBara, QWidget* parent)
    : QWidget(parent)
    , valoare_(valoare) {
    setObjectName(QStringLiteral("baraProcent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* title = new PlainLabel(titluMarime(marime), this);
    title->setObjectName(QStringLiteral("titlu"));
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    row->addWidget(title);
    row->addWidget(new ButonExplicatie(marime, this));
    row->addStretch(1);
    text_ = new PlainLabel(this);
    text_->setObjectName(QStringLiteral("valoare"));
    text_->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    row->addWidget(text_);
    column->addLayout(row);

    auto* description = new PlainLabel(scurtMarime(marime), this);
    description->setObjectName(QStringLiteral("descriere"));
    description->setProperty("muted", true);
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("font-size: 13px;"));
    column->addWidget(description);
    column->addSpacing(2);

    bara_ = new Bara(&valoare_, inaltimeBara);
    bara_->setParent(this);
    column->addWidget(bara_);
    setValoare(valoare);
}

void BaraProcent::setValoare(double valoare) {
    valoare_ = valoare;
    text_->setText(textValoare(valoare));
    bara_->update();
}

QString BaraProcent::textValoare(double valoare) {
    // Whether a decimal shows is judged on the value as written, so 99.96 reads 100% and not
    // 100.0%; adding zero turns a rounded -0 into 0.
    const double shown = std::round(valoare * 10) / 10 + 0.0;
    const bool whole = shown == std::trunc(shown);
    return QString::number(shown, 'f', whole ? 0 : 1) + QLatin1Char('%');
}

double BaraProcent::umplere(double valoare) {
    if (!(valoare > 0))
        return 0;
    return std::min(valoare / 100.0, 1.0);
}
