#include "screens/chapters/rand_capitol.h"

#include "api/formatters.h"
#include "components/procente/bara_procent.h"
#include "screens/chapters/chapter_rows.h"
#include "screens/exam/butoane_capitol.h"
#include "ui/plain_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>

RandCapitol::RandCapitol(const ChapterRow& row, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("randCapitol"));
    setProperty("card", true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);

    auto* order = new PlainLabel(QString::number(row.order), this);
    order->setObjectName(QStringLiteral("chapterOrder"));
    order->setAlignment(Qt::AlignCenter);
    order->setFixedSize(38, 38);
    order->setStyleSheet(QStringLiteral(
        "background: rgba(10, 86, 163, 0.14); color: palette(highlight); border-radius: 10px;"));
    layout->addWidget(order, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* name = new PlainLabel(row.chapter.name(), this);
    name->setObjectName(QStringLiteral("chapterName"));
    name->setProperty("textStyle", QStringLiteral("titleMedium"));
    name->setWordWrap(true);
    column->addWidget(name);
    auto* counts = new PlainLabel(countsLine(row), this);
    counts->setObjectName(QStringLiteral("chapterCounts"));
    counts->setProperty("muted", true);
    counts->setWordWrap(true);
    column->addWidget(counts);

    if (row.progress) {
        auto* bars = new QGridLayout;
        bars->setHorizontalSpacing(10);
        bars->setColumnMinimumWidth(0, 104);
        bars->setColumnMinimumWidth(2, 50);
        bars->setColumnStretch(1, 1);
        const QList<std::pair<QString, std::optional<double>>> figures{
            {QStringLiteral("Învățat"), row.progress->learnedPct()},
            {QStringLiteral("Parcurs"), row.progress->seenPct()},
            {QStringLiteral("Corectitudine"), row.progress->correctnessPct()}};
        for (int k = 0; k < figures.size(); ++k) {
            const auto& [label, pct] = figures.at(k);
            bars->addWidget(new PlainLabel(label, this), k, 0);
            auto* bar = new QProgressBar(this);
            bar->setRange(0, 1000);
            bar->setValue(pct ? qRound(BaraProcent::umplere(*pct) * 1000) : 0);
            bar->setTextVisible(false);
            bar->setFixedHeight(8);
            bars->addWidget(bar, k, 1);
            auto* value = new PlainLabel(rowPercent(pct), this);
            value->setObjectName(QStringLiteral("chapterPct"));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bars->addWidget(value, k, 2);
        }
        column->addLayout(bars);
    }
    layout->addLayout(column, 1);
    layout->addWidget(new ButoaneCapitol(row.chapter.id(), row.chapter.name(), this), 0, Qt::AlignVCenter);
}

QString RandCapitol::countsLine(const ChapterRow& row) {
    QStringList parts{nr(row.chapter.count(), QStringLiteral("întrebare"), QStringLiteral("întrebări"))};
    if (row.progress)
        parts << nr(row.progress->seen(), QStringLiteral("văzută"), QStringLiteral("văzute"))
              << nr(row.progress->learned(), QStringLiteral("învățată"), QStringLiteral("învățate"))
              << nr(row.progress->wrong(), QStringLiteral("răspuns greșit"),
                    QStringLiteral("răspunsuri greșite"));
    return parts.join(QStringLiteral(" · "));
}
