#include "screens/exam/butoane_capitol.h"

#include "screens/exam/test_launcher.h"

#include <QHBoxLayout>
#include <QPushButton>

ButoaneCapitol::ButoaneCapitol(int chapterId, const QString& chapterName, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* learn = new QPushButton(QStringLiteral("Învață"), this);
    learn->setObjectName(QStringLiteral("chapterLearn"));
    learn->setProperty("variant", QStringLiteral("tonal"));
    // Tonal: the container colour under the primary colour's text.
    learn->setStyleSheet(
        QStringLiteral("QPushButton { background: palette(button); color: palette(highlight); }"));
    learn->setCursor(Qt::PointingHandCursor);
    connect(learn, &QPushButton::clicked, this,
            [this, chapterId, chapterName] { openLearning(this, chapterId, chapterName); });

    auto* test = new QPushButton(QStringLiteral("Test"), this);
    test->setObjectName(QStringLiteral("chapterTest"));
    test->setCursor(Qt::PointingHandCursor);
    connect(test, &QPushButton::clicked, this, [this, chapterId] {
        StartTestOptions options;
        options.chapterId = chapterId;
        startTest(this, QStringLiteral("capitol"), options);
    });

    layout->addWidget(learn);
    layout->addWidget(test);
}
