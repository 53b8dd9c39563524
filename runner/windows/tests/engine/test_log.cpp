#include "test_log.h"

#include <cstdio>
#include <cstdlib>

void logLine(const std::string& line) {
    const char* path = std::getenv("VELMORA_TEST_ENGINE_LOG");
    if (!path || !*path)
        return;
    // Opened for each line so that nothing is lost when the process is ended from outside.
    if (FILE* log = std::fopen(path, "ab")) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fclose(log);
    }
}
