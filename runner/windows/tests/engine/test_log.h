#pragma once

#include <string>

// Appends one line (UTF-8) to the file named by VELMORA_TEST_ENGINE_LOG; does nothing without it.
void logLine(const std::string& line);
