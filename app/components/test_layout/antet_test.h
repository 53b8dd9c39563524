#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QSpacerItem;
class EtichetaLimitata;

// The header of a question page: title, subtitle and an optional description. Wide: stacked;
// narrow: "title · subtitle" on one line with the description under it.
class AntetTest : public QWidget {
    Q_OBJECT

public:
    AntetTest(const QString& titlu, const QString& subtitlu, const std::optional<QString>& descriere,
              QWidget* parent = nullptr);

    // Shows other texts in the same header, as a page moving on does.
    void setTexte(const QString& titlu, const QString& subtitlu, const std::optional<QString>& descriere);
    void setIngust(bool ingust);
    bool ingust() const { return ingust_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    QString titlu_;
    QString subtitlu_;
    std::optional<QString> descriere_;
    bool ingust_ = false;
    QLabel* title_;
    QLabel* subtitle_;
    EtichetaLimitata* line_;
    EtichetaLimitata* description_;
    QSpacerItem* underTitle_;
    QSpacerItem* aboveDescription_;
    bool rendering_ = false;
};
