#pragma once

#include <QPointer>
#include <QWidget>

class RepereRaspuns;
class TabRaspuns;

// Two tabs, "Explicația" and "Video", over the content of the selected one. The tab row is the
// explanation anchor and the video content the video anchor; the tabs register their chooser in
// the page's anchors while they are shown.
class TaburiRaspuns : public QWidget {
    Q_OBJECT

public:
    TaburiRaspuns(RepereRaspuns* anchors, QWidget* explanation, QWidget* video, bool startOnVideo,
                  QWidget* parent = nullptr);
    ~TaburiRaspuns() override;

    // 0 explanation, 1 video.
    int selected() const { return selected_; }
    void select(int tab);
    // Moves the chooser (and the anchors) to another anchors object.
    void setAnchors(RepereRaspuns* anchors);

private:
    void attach();
    void showTab(int tab);

    QPointer<RepereRaspuns> anchors_;
    QWidget* row_;
    TabRaspuns* explanationTab_;
    TabRaspuns* videoTab_;
    QWidget* explanation_;
    QWidget* video_;
    int selected_;
};
