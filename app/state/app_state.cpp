#include "state/app_state.h"

#include "api/api.h"
#include "api/api_error.h"
#include "api/json_readers.h"
#include "api/malformed_answer.h"
#include "api/token_store.h"

#include <QJsonArray>

namespace {
const QString kPrefCategorie = QStringLiteral("categorie");
const QString kPrefTema = QStringLiteral("tema");
} // namespace

AppState::AppState(std::unique_ptr<Api> api, QObject* parent)
    : QObject(parent)
    , api_(api ? std::move(api) : std::make_unique<Api>()) {
    api_->onLoggedOut = [this] { loggedOut(); };
}

AppState::~AppState() = default;

QCoro::Task<> AppState::start() {
    try {
        if (const auto stored = co_await api_->store().readPref(kPrefCategorie)) {
            categoryCode = *stored;
            categoryChosen = true;
        }
        co_await loadCategories();
        if (co_await api_->refresh())
            co_await loadAccount();
        startError.reset();
    } catch (const ApiError& error) {
        startError = error.message();
    } catch (...) {
        loading = false;
        notify();
        throw;
    }
    loading = false;
    notify();
}

void AppState::restartLoading() {
    loading = true;
    notify();
}

QCoro::Task<> AppState::loadCategories() {
    const QJsonValue answer = co_await api_->get(QStringLiteral("/api/categories"));
    if (!answer.isArray())
        throw MalformedAnswer({});
    QList<Category> loaded;
    for (const QJsonValue& element : answer.toArray()) {
        if (!element.isObject())
            throw MalformedAnswer({});
        // Checked here so that a category without a code fails the start, not a later click.
        requireText(element.toObject(), QStringLiteral("code"));
        loaded.append(Category(element.toObject()));
    }
    categories = loaded;
    const bool offered = std::any_of(categories.cbegin(), categories.cend(),
                                     [this](const Category& c) { return c.code() == categoryCode; });
    if (!offered && !categories.isEmpty()) {
        const auto b = std::find_if(categories.cbegin(), categories.cend(),
                                    [](const Category& c) { return c.code() == QLatin1String("B"); });
        categoryCode = (b != categories.cend() ? *b : categories.first()).code();
    }
}

std::optional<Category> AppState::currentCategory() const {
    for (const Category& c : categories) {
        if (c.code() == categoryCode)
            return c;
    }
    if (categories.isEmpty())
        return std::nullopt;
    return categories.first();
}

void AppState::selectCategory(const QString& code) {
    categoryCode = code;
    categoryChosen = true;
    api_->store().writePref(kPrefCategorie, code);
    notify();
}

QCoro::Task<> AppState::loadAccount() {
    const QJsonValue answer = co_await api_->get(QStringLiteral("/api/auth/me"));
    account = Account(requireObject(answer));
    notify();
}

QCoro::Task<> AppState::loggedInWith(QJsonObject answer) {
    co_await api_->acceptTokens(answer);
    co_await loadAccount();
    if (api_->store().keepsSessionInMemory())
        Q_EMIT sessionNotRemembered();
}

QCoro::Task<> AppState::logout(bool all) {
    co_await api_->logout(all);
    loggedOut();
}

void AppState::loggedOut() {
    if (!account)
        return;
    account.reset();
    tab = 0;
    tabSub.reset();
    api_->clearAccessToken();
    notify();
}

void AppState::openTab(int area, std::optional<QString> sub) {
    tab = area;
    tabSub = std::move(sub);
    ++tabSerial;
    notify();
}

void AppState::bump() {
    ++dataVersion;
    notify();
}

void AppState::comutaTema() {
    if (tema == kTemaIntunecat)
        tema = kTemaMixt;
    else if (tema == kTemaMixt)
        tema = kTemaLuminos;
    else
        tema = kTemaIntunecat;
    api_->store().writePref(kPrefTema, tema);
    notify();
}

QCoro::Task<> AppState::citesteTema() {
    tema = din(co_await api_->store().readPref(kPrefTema));
}

QString AppState::din(const std::optional<QString>& value) {
    if (value == kTemaLuminos || value == kTemaMixt)
        return *value;
    return kTemaIntunecat;
}
