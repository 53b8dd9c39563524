#include "screens/home/rand_domeniu.h"

#include "api/formatters.h"
#include "api/training_domain.h"
#include "components/design/icon.h"
#include "screens/home/bulina.h"
#include "screens/home/step_texts.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>

RandDomeniu::RandDomeniu(const TrainingDomain& domain, int window, int minAnswers,
                         std::function<void()> action, QWidget* parent)
    : ClickableCard(std::move(action), parent) {
    setObjectName(QStringLiteral("randDomeniu"));
    const TrainStat stat = domain.stat();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(new Bulina(stat.color(), false, this), 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* name = new PlainLabel(domain.name(), this);
    name->setObjectName(QStringLiteral("domainName"));
    name->setProperty("textStyle", QStringLiteral("titleMedium"));
    name->setWordWrap(true);
    column->addWidget(name);
    auto* content = new PlainLabel(contentLine(domain), this);
    content->setProperty("muted", true);
    content->setWordWrap(true);
    column->addWidget(content);
    auto* score = new PlainLabel(textStat(stat, window, minAnswers), this);
    score->setObjectName(QStringLiteral("domainStat"));
    score->setWordWrap(true);
    column->addWidget(score);
    row->addLayout(column, 1);

    if (stat.pct()) {
        auto* pct = new PlainLabel(QString::number(*stat.pct()) + QLatin1Char('%'), this);
        pct->setObjectName(QStringLiteral("domainPct"));
        pct->setProperty("textStyle", QStringLiteral("titleLarge"));
        row->addWidget(pct);
    }
    auto* chevron = new PlainLabel(this);
    chevron->setPixmap(Icon::pixmap(QStringLiteral("chevron_right"), palette().color(QPalette::WindowText),
                                    24, devicePixelRatioF()));
    row->addWidget(chevron);
    passLabelClicks();
}

QString RandDomeniu::contentLine(const TrainingDomain& domain) {
    const QStringList chapters = domain.chapterNames();
    return nr(domain.questionCount(), QStringLiteral("întrebare"), QStringLiteral("întrebări")) +
           QStringLiteral(" · ") +
           nr(int(chapters.size()), QStringLiteral("capitol"), QStringLiteral("capitole")) +
           QStringLiteral(": ") + chapters.join(QStringLiteral("; "));
}
