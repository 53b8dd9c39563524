#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// A question page's answer anchors: the parts of the panel holding the explanation ("explicatia")
// and the video ("video"), and the tab chooser of the answer tabs shown now (0 explanation, 1
// video). Made once per page and kept for its life.
class RepereRaspuns : public QObject {
    Q_OBJECT

public:
    enum class Reper { Explicatia, Video };
    static constexpr int kScrollMs = 450;

    explicit RepereRaspuns(QObject* parent = nullptr)
        : QObject(parent) {}

    void attach(Reper reper, QWidget* widget);
    QWidget* attached(Reper reper) const;

    // The tabs register their chooser and clear it only while it is still their own.
    void setChooser(QObject* owner, std::function<void(int)> choose);
    void clearChooser(QObject* owner);
    bool hasChooser() const { return bool(chooserOwner_); }

    // Selects the anchor's tab when tabs are shown, then, after the next frame, scrolls the
    // attached part into view over 450 ms; nothing when nothing is attached.
    void arata(Reper reper);

private:
    void scrollIntoView(QWidget* target);

    QPointer<QWidget> explicatia_;
    QPointer<QWidget> video_;
    QPointer<QObject> chooserOwner_;
    std::function<void(int)> choose_;
};
