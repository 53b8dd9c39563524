#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QSpacerItem;
class ClampedLabel;

// The header of a question page: title, subtitle and an optional description. Wide: stacked;
// narrow: "title · subtitle" on one line with the description under it.
class AntetTest : public QWidget {
    Q_OBJECT

public:
    AntetTest(const QString& title, const QString& subtitle, const std::optional<QString>& description,
              QWidget* parent = nullptr);

    // Shows other texts in the same header, as a page moving on does.
    void setTexts(const QString& title, const QString& subtitle, const std::optional<QString>& description);
    void setNarrow(bool narrow);
    bool narrow() const { return narrow_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    QString titleText_;
    QString subtitleText_;
    std::optional<QString> descriptionText_;
    bool narrow_ = false;
    QLabel* title_;
    QLabel* subtitle_;
    ClampedLabel* line_;
    ClampedLabel* description_;
    QSpacerItem* underTitle_;
    QSpacerItem* aboveDescription_;
    bool rendering_ = false;
};
