#pragma once

#include "screens/home_shell/shell_rules.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class ButonTema;
class CategoryPicker;
class MeniuLateral;
class QToolButton;
class QVBoxLayout;
class TopBar;

// The signed-in user's main window: one of four areas beside a side menu that is fixed from
// 860 pixels and a drawer below that. Everything it shows follows the application state.
class HomeShell : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideFrom = 860;
    static constexpr int kMenuWidth = 264;
    static constexpr int kDrawerWidth = 288;

    explicit HomeShell(QWidget* parent = nullptr);

    bool wide() const { return width() >= kWideFrom; }
    bool drawerOpen() const { return drawer_ != nullptr; }
    // The menu in use: the fixed one, or the drawer's while it is open.
    MeniuLateral* menu() const;
    QWidget* areaPage() const { return page_; }
    QString areaPageKey() const { return pageKey_; }

    void openDrawer();
    void closeDrawer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MeniuLateral* makeMenu(QWidget* parent);
    void refresh();
    void arrange();
    void showAreaPage();
    QWidget* makeAreaPage(const AreaPage& wanted);

    void open(int area, std::optional<QString> sub);
    void test(const QString& mode);
    void toate();
    void video();
    void lege();
    void admin();
    void signOut();
    // Pushes the activity's page above the shell; the data version moves on when it closes, so
    // the area page reloads its figures.
    QCoro::Task<> pushActivity(QWidget* page);

    MeniuLateral* side_;
    TopBar* bar_;
    QToolButton* menuButton_;
    CategoryPicker* chip_;
    QVBoxLayout* pageHolder_;
    QPointer<QWidget> page_;
    std::optional<AreaPage::Kind> pageKind_;
    QString pageKey_;
    QWidget* drawer_ = nullptr;
};
