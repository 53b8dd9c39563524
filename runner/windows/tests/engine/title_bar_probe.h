#pragma once

// Routes the host program's calls of DwmSetWindowAttribute through the test log ("dwm <attribute>
// <value>") before they reach dwmapi: wine accepts the dark title-bar attribute but keeps no trace
// of it. Patches the program's import table, so only the host's own calls are seen.
void installTitleBarProbe();
