#pragma once

#include "components/question_card/card_shades.h"
#include "components/question_card/raspuns_aratat.h"
#include "components/question_card/report_button.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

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
// moves from question to question refills one panel: its parts are made once and kept.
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
    TaburiRaspuns* taburi() const { return tabsShown_ ? taburi_ : nullptr; }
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
    // Empties the column: kept parts are hidden, the last content's own parts deleted.
    void clear();
    void fill(VideoGrila* videoTile, RepereRaspuns* anchors, ReportTarget report);
    // Adds a part to the column, shown.
    void place(QWidget* part, Qt::Alignment alignment = {});
    // A part of the last content shown in this one too.
    void keep(QWidget* part);
    void say(QLabel* label, const QString& words);
    // Hides the parts of the last content this one left out and empties their words.
    void finish();
    void addVerdict();
    void paintVerdict(const TonCarte& ton);
    QWidget* explanationBlock();
    QWidget* divider();
    QLabel* title(const QString& text);
    QWidget* iconRow(QWidget* icon, QWidget* text, int spacing);
    QLabel* text(const QString& objectName, Qt::TextFormat format,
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
    QPointer<RepereRaspuns> anchors_;
    CardShades nuante_;

    // Parts kept across refills, made when first needed.
    QWidget* verdictRow_ = nullptr;
    QLabel* mark_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* correct_ = nullptr;
    QWidget* divider_ = nullptr;
    QLabel* explanationTitle_ = nullptr;
    QWidget* explanationBlock_ = nullptr;
    QVBoxLayout* blockColumn_ = nullptr;
    QLabel* explanation_ = nullptr;
    QLabel* reference_ = nullptr; // in the explanation block, or alone without an explanation
    ReportButton* report_ = nullptr;
    QWidget* learnedRow_ = nullptr;
    QWidget* noteRow_ = nullptr;
    QLabel* noteText_ = nullptr;
    // The tabs hold the explanation block while they are shown.
    TaburiRaspuns* taburi_ = nullptr;
    bool tabsShown_ = false;
    std::optional<QStringList> tabsVideo_; // the list the tabs' own video tile shows

    // Parts of the content shown now only: video tiles outside the tabs.
    std::vector<QPointer<QWidget>> own_;
    // While filling: the parts the last content showed and the kept labels not yet given words.
    std::vector<QWidget*> shownBefore_;
    std::vector<QLabel*> unsaid_;
};
