#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class Account;
class AccountActions;
class AccountRow;
class ContentPage;
class QLabel;
class QVBoxLayout;

// The "Cont" tab: the signed-in account and every operation on it. It keeps no state of its own
// and is rebuilt whenever the account it shows changes.
class AccountScreen : public QWidget {
    Q_OBJECT

public:
    explicit AccountScreen(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void paintChevron();
    void build(const Account& account);
    void addHeader(const Account& account);
    void addAdminCard(const Account& account);
    void addSecurity(const Account& account);
    void addTwoFactor(const Account& account);
    void addDevices();
    void addMyData();
    void addSignOut();
    // Names the row for tests, runs onTap when it is activated (a click on its words included) and
    // adds it to the page, on while `allowed` and no flow runs.
    void addRow(AccountRow* row, const QString& name, const std::function<void()>& onTap,
                bool allowed = true);
    // A control that starts a flow: on while no flow runs and the account allows it.
    void addControl(QWidget* control, bool allowed = true);
    void enableControls();
    // The tap of a control that starts one of the account's flows.
    std::function<void()> tap(QCoro::Task<> (AccountActions::*flow)());

    AccountActions* actions_;
    ContentPage* content_ = nullptr;
    // The account record the page was built from.
    QJsonObject shownAccount_;
    QPointer<QLabel> chevron_;
    QList<std::pair<QPointer<QWidget>, bool>> controls_;
};
