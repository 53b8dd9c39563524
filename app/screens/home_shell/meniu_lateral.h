#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class CategorieInMeniu;
class ElementMeniu;
class QLabel;
class QToolButton;

// The side menu on dark navy: logo, category selector, every area with its sub-entries and
// activities, the administration entry for administrators and the account box. It follows the
// application state and reports what the user chose through its signals.
class MeniuLateral : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb kNavy = 0xFF0B2545;
    static constexpr QRgb kAmber = 0xFFF7B500;

    explicit MeniuLateral(QWidget* parent);

    // The entry with that label (the first one when several share it, below `after` when given).
    ElementMeniu* entry(const QString& label, const ElementMeniu* after = nullptr) const;

Q_SIGNALS:
    void openRequested(int area, std::optional<QString> sub);
    void testRequested(const QString& mode);
    void toateRequested();
    void videoRequested();
    void legeRequested();
    void adminRequested();
    void signOutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Destination {
        ElementMeniu* entry;
        int area;
        std::optional<QString> sub;
        bool isArea;
    };

    QWidget* makeHeader();
    QWidget* makeEntries();
    QWidget* makeAccountBox();
    ElementMeniu* addArea(int area, const QString& icon, const QString& label);
    void addOpen(ElementMeniu* entry, int area, std::optional<QString> sub);
    void addEntry(ElementMeniu* entry);
    void refresh();
    void showAccountTexts();

    QList<ElementMeniu*> entries_;
    QList<Destination> destinations_;
    CategorieInMeniu* category_;
    ElementMeniu* admin_;
    QLabel* initials_;
    QLabel* name_;
    QLabel* email_;
    QString fullName_;
    QString fullEmail_;
};
