#pragma once

#include <QString>

class QWidget;
class QVBoxLayout;

// Puts the top bar of a page pushed from the account tab (back button, title, top actions) into
// the page's layout, which it creates.
QVBoxLayout* addAccountPageBar(QWidget* page, const QString& title);
