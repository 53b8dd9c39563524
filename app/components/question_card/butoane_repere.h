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

    // Shows the buttons of another answer, as a page keeping its action row does.
    void setShown(bool hasExplanation, bool hasVideo);

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* button(const QString& objectName, const QString& icon, const QString& label);

    QPointer<RepereRaspuns> anchors_;
    QToolButton* explanation_;
    QToolButton* video_;
    CardShades nuante_;
};
