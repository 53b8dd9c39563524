#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <optional>

class BandaDrum;
class ButonTema;
class ContentPage;
class ErrorText;
class PanouDrum;
class PasswordField;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class Sigla;
class Spinner;

// What a visitor sees while nobody is signed in: one form for signing in and for creating an
// account, the password-reset request, the daily guest test and the link to the public site.
class LoginScreen : public QWidget {
    Q_OBJECT

public:
    // The landing panel shows from this window width on.
    static constexpr int kWideFrom = 900;

    explicit LoginScreen(QWidget* parent);

    bool registerMode() const { return registerMode_; }
    bool busy() const { return busy_; }
    bool wideLayout() const { return wide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildForm();
    void render();
    void applyLayout();
    void switchMode();
    void deschidePrimaPagina();
    QCoro::Task<> submit();
    QCoro::Task<> forgot();
    QCoro::Task<> openGuestTest();

    bool registerMode_;
    bool busy_ = false;
    bool wide_ = false;
    std::optional<QString> error_;

    PanouDrum* panel_;
    ContentPage* form_;
    QSpacerItem* topSpace_;
    QWidget* wideTopMargin_;
    Sigla* logo_;
    BandaDrum* banner_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* nameRow_;
    QLineEdit* name_;
    QLineEdit* email_;
    PasswordField* password_;
    QLabel* passwordCaption_;
    QCheckBox* terms_;
    ErrorText* errorText_;
    QPushButton* submit_;
    Spinner* submitSpinner_;
    QPushButton* switchMode_;
    QPushButton* forgot_;
    ButonTema* themeButton_;
};
