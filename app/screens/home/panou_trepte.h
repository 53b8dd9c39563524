#pragma once

#include <QWidget>
#include <functional>

class QBoxLayout;
class QFrame;
class TrainingOverview;

// The dark panel of the programme's three steps: by domain, on all domains, exam simulation.
// The steps stand side by side from 640 pixels and are stacked below that.
class PanouTrepte : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSideBySideFrom = 640;

    PanouTrepte(const TrainingOverview& overview, std::function<void()> step1, std::function<void()> step2,
                std::function<void()> step3, QWidget* parent = nullptr);

    bool sideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QBoxLayout* cells_;
    QList<QFrame*> separators_;
};
