#pragma once

#include "components/question_card/card_shades.h"

#include <QPointer>
#include <QWidget>

class QToolButton;
class RepereRaspuns;

// Two small buttons among the card's actions, "Vezi explicația" and "Vezi video-ul", that bring
// the explanation or the video of the answer panel into view. Empty when neither exists.
class ButoaneRepere : public QWidget {
    Q_OBJECT

public:
    ButoaneRepere(RepereRaspuns* anchors, bool hasExplanation, bool hasVideo, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* button(const QString& objectName, const QString& icon, const QString& label);

    QPointer<RepereRaspuns> anchors_;
    CardShades nuante_;
};
