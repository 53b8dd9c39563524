#pragma once

#include "components/question_card/card_shades.h"
#include "components/question_card/raspuns_aratat.h"
#include "components/question_card/report_button.h"

#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class RepereRaspuns;
class TaburiRaspuns;
class VideoGrila;

// The answer panel beside or under the card: verdict, correct letters, explanation with its legal
// reference, video (in tabs when there is also an explanation), the learned note and the page's
// hint. Under a shown answer it offers to report the question when the page gives a report target.
// By default it takes its natural height; with a bounded height its content scrolls. A page that
// moves from question to question may refill one panel instead of making a new one.
class PanouRaspuns : public QWidget {
    Q_OBJECT

public:
    PanouRaspuns(std::optional<RaspunsAratat> shown, bool unanswered, std::optional<QString> note,
                 VideoGrila* videoTile, RepereRaspuns* anchors, ReportTarget report = {},
                 QWidget* parent = nullptr);

    // Shows another answer or hint, as a new panel would, with the content at its top.
    void refill(std::optional<RaspunsAratat> shown, bool unanswered, std::optional<QString> note,
                VideoGrila* videoTile, RepereRaspuns* anchors, ReportTarget report = {});

    // Bounded: the panel may be given less than its natural height and scrolls its content.
    void setBoundedHeight(bool bounded);

    // The tabs, when the answer shown has them.
    TaburiRaspuns* taburi() const { return taburi_; }
    // The verdict colour, or an invalid colour when no verdict is shown.
    QColor verdictColour() const;
    QScrollArea* scrollArea() const { return scroll_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor verdictColour(const TonCarte& ton) const;
    // Deletes the parts of the content shown until now.
    void clear();
    void fill(VideoGrila* videoTile, RepereRaspuns* anchors, ReportTarget report);
    void addVerdict();
    QWidget* explanationBlock();
    QWidget* divider();
    QLabel* title(const QString& text);
    QWidget* iconRow(QWidget* icon, QWidget* text, int spacing);
    QLabel* text(const QString& objectName, const QString& words, Qt::TextFormat format,
                 std::function<QString(const TonCarte&)> css);
    QLabel* icon(std::function<QPixmap(const TonCarte&)> draw);
    QLabel* legalReference();
    QWidget* learnedRow();
    QWidget* noteRow();

    std::optional<RaspunsAratat> shown_;
    bool unanswered_ = false;
    std::optional<QString> note_;
    bool showVerdict_ = false;
    bool right_ = false;
    bool bounded_ = false;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* column_;
    CardShades nuante_;
    TaburiRaspuns* taburi_ = nullptr;
};
