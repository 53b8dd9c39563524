#include "components/question_card/taburi_raspuns.h"

#include "components/question_card/repere_raspuns.h"
#include "components/question_card/tab_raspuns.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TaburiRaspuns::TaburiRaspuns(RepereRaspuns* anchors, QWidget* explanation, QWidget* video, bool startOnVideo,
                             QWidget* parent)
    : QWidget(parent)
    , row_(new QWidget(this))
    , explanationTab_(new TabRaspuns(
          QStringLiteral("book"), QStringLiteral("Explicația"), !startOnVideo, [this] { select(0); }, row_))
    , videoTab_(new TabRaspuns(
          QStringLiteral("ondemand_video"), QStringLiteral("Video"), startOnVideo, [this] { select(1); },
          row_))
    , explanation_(explanation)
    , video_(video)
    , selected_(startOnVideo ? 1 : 0) {
    setObjectName(QStringLiteral("taburiRaspuns"));
    explanationTab_->setObjectName(QStringLiteral("tabExplicatie"));
    videoTab_->setObjectName(QStringLiteral("tabVideo"));
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(explanationTab_, 1);
    row->addWidget(videoTab_, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(row_);
    column->addWidget(explanation_);
    column->addWidget(video_);
    showTab(selected_);
    setAnchors(anchors);
}

TaburiRaspuns::~TaburiRaspuns() {
    if (anchors_)
        anchors_->clearChooser(this);
}

void TaburiRaspuns::setAnchors(RepereRaspuns* anchors) {
    if (anchors_ == anchors)
        return;
    if (anchors_)
        anchors_->clearChooser(this);
    anchors_ = anchors;
    attach();
}

void TaburiRaspuns::attach() {
    if (!anchors_)
        return;
    anchors_->attach(RepereRaspuns::Reper::Explicatia, row_);
    anchors_->attach(RepereRaspuns::Reper::Video, video_);
    anchors_->setChooser(this, [this](int tab) { select(tab); });
}

void TaburiRaspuns::select(int tab) {
    if (tab == selected_)
        return;
    selected_ = tab;
    showTab(tab);
}

void TaburiRaspuns::showTab(int tab) {
    explanationTab_->setSelected(tab == 0);
    videoTab_->setSelected(tab == 1);
    explanation_->setVisible(tab == 0);
    video_->setVisible(tab == 1);
}
