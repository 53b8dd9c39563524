#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmora::testing {

// A program run as a child process, its standard output read through a pipe. The child is killed
// when the parent dies, and with SIGKILL when this object goes while it still runs.
class ChildProcess {
public:
    ChildProcess(const std::string& program, std::vector<std::string> args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line the program printed, without its end; empty at the end of the output.
    std::string line();
    // Waits for the program to end; answers its waitpid status (again on later calls).
    int wait();
    void kill(int signal);

private:
    pid_t pid_ = -1;
    int status_ = 0;
    FILE* output_ = nullptr;
};

} // namespace velmora::testing
