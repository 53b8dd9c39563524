#pragma once

#include <QString>

class QWidget;
class QVBoxLayout;

// Puts the top bar of a pushed page (back button, title, top actions) into the page's layout,
// which it creates and returns for the page's content.
QVBoxLayout* addPageTopBar(QWidget* page, const QString& title);
