#include "screens/auth/login_screen.h"

#include "api/api_error.h"
#include "api/auth_requests.h"
#include "api/json_readers.h"
#include "components/common/content_page.h"
#include "components/common/dialogs.h"
#include "components/common/error_text.h"
#include "components/common/password_field.h"
#include "components/common/show_notice.h"
#include "components/common/spinner.h"
#include "components/design/buton_tema.h"
#include "components/design/icon.h"
#include "components/design/sigla.h"
#include "platform/url_opener.h"
#include "screens/auth/banda_drum.h"
#include "screens/auth/panou_drum.h"
#include "screens/auth/two_factor_screen.h"
#include "screens/trial/trial_start_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/notices.h"
#include "ui/plain_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 440;
constexpr int kThemeInset = 10;

const QString kTermsMessage = QStringLiteral("Trebuie să accepți termenii și politica de confidențialitate.");

// A caption above a single-line field; autofill hints become the field's description.
QWidget* captionedField(const QString& caption, QLineEdit* field, const QString& hint, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* label = new PlainLabel(caption, row);
    label->setProperty("muted", true);
    label->setBuddy(field);
    field->setParent(row);
    field->setAccessibleName(caption);
    field->setAccessibleDescription(hint);
    layout->addWidget(label);
    layout->addWidget(field);
    return row;
}

QPushButton* button(const QString& objectName, const QString& variant, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(objectName);
    if (!variant.isEmpty())
        b->setProperty("variant", variant);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

LoginScreen::LoginScreen(QWidget* parent)
    : QWidget(parent)
    , registerMode_(AppScope::read(parent).wantsRegister()) {
    setObjectName(QStringLiteral("loginScreen"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel_ = new PanouDrum(this);
    connect(panel_, &PanouDrum::firstPageRequested, this, &LoginScreen::deschidePrimaPagina);
    layout->addWidget(panel_, 11);
    layout->addWidget(buildForm(), 10);

    themeButton_ = new ButonTema(this);
    themeButton_->raise();
    applyLayout();
    render();
}

QWidget* LoginScreen::buildForm() {
    form_ = new ContentPage(this, kFormWidth, QMargins(24, 0, 24, 24), false);
    form_->setObjectName(QStringLiteral("loginForm"));
    // Centres the form vertically in the wide layout; collapsed in the narrow one.
    topSpace_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    form_->column()->insertItem(0, topSpace_);

    wideTopMargin_ = new QWidget(form_);
    wideTopMargin_->setFixedHeight(40);
    form_->addWidget(wideTopMargin_);

    auto* firstPage = button(QStringLiteral("firstPageLink"), QStringLiteral("text"), form_);
    firstPage->setText(QStringLiteral("Prima pagină a site-ului"));
    Icon::apply(firstPage, QStringLiteral("arrow_back"), QPalette::Highlight, 18);
    connect(firstPage, &QPushButton::clicked, this, &LoginScreen::deschidePrimaPagina);
    form_->addWidget(firstPage, 0, Qt::AlignLeft);
    form_->addSpacing(8);

    logo_ = new Sigla(52, form_);
    form_->addWidget(logo_, 0, Qt::AlignLeft);
    banner_ = new BandaDrum(form_);
    form_->addWidget(banner_);
    form_->addSpacing(20);

    title_ = new PlainLabel(form_);
    title_->setObjectName(QStringLiteral("title"));
    title_->setProperty("textStyle", QStringLiteral("headlineMedium"));
    form_->addWidget(title_);
    form_->addSpacing(4);
    subtitle_ = new PlainLabel(form_);
    subtitle_->setObjectName(QStringLiteral("subtitle"));
    subtitle_->setProperty("muted", true);
    subtitle_->setProperty("textStyle", QStringLiteral("bodyLarge"));
    subtitle_->setWordWrap(true);
    form_->addWidget(subtitle_);
    form_->addSpacing(20);

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("name"));
    nameRow_ = captionedField(QStringLiteral("Nume (opțional)"), name_, QStringLiteral("name"), form_);
    form_->addWidget(nameRow_);
    email_ = new QLineEdit;
    email_->setObjectName(QStringLiteral("email"));
    email_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    form_->addSpacing(14);
    form_->addWidget(captionedField(QStringLiteral("Email"), email_, QStringLiteral("email"), form_));
    form_->addSpacing(14);

    password_ = new PasswordField(QStringLiteral("Parola"), {QStringLiteral("password")}, form_);
    // The field's caption changes with the mode; it is the field's one label.
    passwordCaption_ = password_->findChild<QLabel*>();
    connect(password_, &PasswordField::submitted, this, [this] {
        if (!busy_)
            submit();
    });
    form_->addWidget(password_);
    form_->addSpacing(14);

    terms_ = new QCheckBox(QStringLiteral("Accept termenii și politica de confidențialitate"), form_);
    terms_->setObjectName(QStringLiteral("terms"));
    form_->addWidget(terms_);

    errorText_ = new ErrorText({}, form_);
    errorText_->setContentsMargins(0, 12, 0, 0);
    form_->addWidget(errorText_);
    form_->addSpacing(18);

    submit_ = button(QStringLiteral("submit"), {}, form_);
    submitSpinner_ = new Spinner(submit_, 22);
    connect(submit_, &QPushButton::clicked, this, [this] {
        if (!busy_)
            submit();
    });
    form_->addWidget(submit_);
    form_->addSpacing(8);

    switchMode_ = button(QStringLiteral("switchMode"), QStringLiteral("text"), form_);
    connect(switchMode_, &QPushButton::clicked, this, &LoginScreen::switchMode);
    form_->addWidget(switchMode_);
    forgot_ = button(QStringLiteral("forgot"), QStringLiteral("text"), form_);
    forgot_->setText(QStringLiteral("Am uitat parola"));
    connect(forgot_, &QPushButton::clicked, this, &LoginScreen::forgot);
    form_->addWidget(forgot_);
    form_->addSpacing(14);

    auto* guest = button(QStringLiteral("guestTest"), QStringLiteral("outlined"), form_);
    guest->setText(QStringLiteral("Testul gratuit al zilei, fără cont"));
    Icon::apply(guest, QStringLiteral("play_arrow"), QPalette::Highlight, 22);
    connect(guest, &QPushButton::clicked, this, &LoginScreen::openGuestTest);
    form_->addWidget(guest);
    form_->addSpacing(22);

    auto* disclaimer =
        new PlainLabel(QStringLiteral("Platformă privată, independentă, nu e afiliată DGPCI / MAI."), form_);
    disclaimer->setObjectName(QStringLiteral("disclaimer"));
    disclaimer->setProperty("muted", true);
    disclaimer->setProperty("textStyle", QStringLiteral("bodySmall"));
    disclaimer->setAlignment(Qt::AlignCenter);
    disclaimer->setWordWrap(true);
    form_->addWidget(disclaimer);
    return form_;
}

void LoginScreen::render() {
    title_->setText(registerMode_ ? QStringLiteral("Cont nou") : QStringLiteral("Bine ai venit"));
    subtitle_->setText(registerMode_ ? QStringLiteral("Creează-ți contul și începe pregătirea.")
                                     : QStringLiteral("Intră în cont ca să continui de unde ai rămas."));
    nameRow_->setVisible(registerMode_);
    passwordCaption_->setText(registerMode_ ? QStringLiteral("Parola (cel puțin 10 caractere)")
                                            : QStringLiteral("Parola"));
    password_->lineEdit()->setAccessibleName(passwordCaption_->text());
    password_->lineEdit()->setAccessibleDescription(registerMode_ ? QStringLiteral("newPassword")
                                                                  : QStringLiteral("password"));
    terms_->setVisible(registerMode_);
    errorText_->setText(error_.value_or(QString()));
    errorText_->setVisible(error_.has_value());

    submit_->setText(
        busy_ ? QString()
              : (registerMode_ ? QStringLiteral("Creează contul") : QStringLiteral("Intră în cont")));
    submit_->setEnabled(!busy_);
    submit_->setMinimumHeight(52);
    submitSpinner_->setVisible(busy_);
    submitSpinner_->move((submit_->width() - submitSpinner_->width()) / 2,
                         (submit_->height() - submitSpinner_->height()) / 2);
    switchMode_->setText(registerMode_ ? QStringLiteral("Am deja cont")
                                       : QStringLiteral("Nu ai cont? Creează unul"));
    forgot_->setVisible(!registerMode_);
}

void LoginScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
    submitSpinner_->move((submit_->width() - submitSpinner_->width()) / 2,
                         (submit_->height() - submitSpinner_->height()) / 2);
}

void LoginScreen::applyLayout() {
    wide_ = width() >= kWideFrom;
    panel_->setVisible(wide_);
    logo_->setVisible(wide_);
    banner_->setVisible(!wide_);
    wideTopMargin_->setVisible(wide_);
    topSpace_->changeSize(0, 0, QSizePolicy::Minimum, wide_ ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    form_->column()->invalidate();
    themeButton_->move(width() - themeButton_->width() - kThemeInset, kThemeInset);
}

void LoginScreen::switchMode() {
    registerMode_ = !registerMode_;
    error_.reset();
    render();
}

void LoginScreen::deschidePrimaPagina() {
    const QString address = AppScope::read(this).api().baseUrl() + QStringLiteral("/");
    if (openUrl(QUrl(address)))
        return;
    if (Notices* notices = Notices::of(this))
        notices->show(QStringLiteral("Nu am putut deschide browserul. Adresa este ") + address,
                      Notices::kErrorMs);
}

QCoro::Task<> LoginScreen::submit() {
    QPointer<LoginScreen> self(this);
    AppState& state = AppScope::read(this);
    busy_ = true;
    error_.reset();
    render();
    try {
        const QString email = email_->text().trimmed();
        const QString password = password_->text();
        const bool registering = registerMode_;
        QJsonObject answer;
        if (registering) {
            if (!terms_->isChecked())
                throw ApiError(400, QStringLiteral("terms"), kTermsMessage);
            const QJsonObject body{{QStringLiteral("email"), email},
                                   {QStringLiteral("password"), password},
                                   {QStringLiteral("displayName"), name_->text().trimmed()},
                                   {QStringLiteral("acceptTerms"), true}};
            answer = co_await state.api().authPost(AuthRequests::kRegister, body);
        } else {
            const std::optional<QString> trusted = co_await state.api().store().readTrustedDevice();
            const QJsonObject body{
                {QStringLiteral("email"), email},
                {QStringLiteral("password"), password},
                {QStringLiteral("trustedDeviceToken"), trusted ? QJsonValue(*trusted) : QJsonValue()}};
            answer = co_await state.api().authPost(AuthRequests::kLogin, body);
        }
        if (!self)
            co_return;
        if (answer.value(QStringLiteral("twoFactorRequired")).toBool()) {
            // Without it the second step could only fail; better to say so at once.
            requireText(answer, QStringLiteral("challengeToken"));
            Navigator* navigator = Navigator::of(this);
            co_await navigator->push(new TwoFactorScreen(answer, navigator));
            if (self) {
                busy_ = false;
                render();
            }
            co_return;
        }
        if (registering)
            state.markJustRegistered();
        co_await state.loggedInWith(answer);
    } catch (const std::exception& error) {
        if (self)
            error_ = formError(this, error);
    }
    if (self) {
        busy_ = false;
        render();
    }
}

QCoro::Task<> LoginScreen::forgot() {
    QPointer<LoginScreen> self(this);
    AskTextOptions options;
    options.hint = QStringLiteral("Îți trimitem pe email un link pentru parola nouă (valabil o oră).");
    const std::optional<QString> entered =
        co_await askText(this, QStringLiteral("Am uitat parola"), QStringLiteral("Email"), options);
    if (!self || !entered || entered->trimmed().isEmpty())
        co_return;
    try {
        const QJsonObject body{{QStringLiteral("email"), entered->trimmed()}};
        const QJsonValue answer =
            co_await AppScope::read(this).api().post(AuthRequests::kForgotPassword, body);
        if (self)
            showInfo(this, answer.toObject().value(QStringLiteral("message")).toString());
    } catch (const std::exception& error) {
        if (self)
            showError(this, error);
    }
}

QCoro::Task<> LoginScreen::openGuestTest() {
    QPointer<LoginScreen> self(this);
    Navigator* navigator = Navigator::of(this);
    co_await navigator->push(new TrialStartScreen(navigator));
    if (self && AppScope::read(this).wantsRegister() && !registerMode_) {
        registerMode_ = true;
        error_.reset();
        render();
    }
}
