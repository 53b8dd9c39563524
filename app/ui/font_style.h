#pragma once

#include <QFont>
#include <QString>

// The application style sheet gives every widget its font family and size, so a font set with
// setFont loses to it. A widget's own style sheet wins over the application's: a widget that needs
// its own font puts these declarations into its style sheet instead.
// "font-family: "Barlow Condensed"; font-size: 42px; font-weight: 800;" (and "font-style: italic;").
QString fontStyle(const QFont& font);
