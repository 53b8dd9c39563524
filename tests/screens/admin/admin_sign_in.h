#pragma once

#include "client_window.h"

#include <QJsonObject>
#include <memory>

class Api;
class QWidget;

// The demo administrator of the service's demo accounts: e-mail, password and authenticator secret.
QJsonObject demoAdmin();

// The demo administrator's sign-in with the password and an authenticator code.
QJsonObject adminSession(Api& api);

// The demo administrator signed in, the home shell shown in category B.
std::unique_ptr<ClientWindow> adminClient(const QString& baseUrl);

// The question's card on the administration's question list page.
QWidget* questionCard(QWidget* page, int id);
