#include "child_process.h"

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::testing {

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(out[0]);
        ::close(out[1]);
        throw std::runtime_error("fork");
    }
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives a caller that aborted
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    output_ = ::fdopen(out[0], "r");
}

ChildProcess::~ChildProcess() {
    kill(SIGKILL);
    if (output_)
        std::fclose(output_);
}

std::string ChildProcess::line() {
    char buffer[4096];
    if (!std::fgets(buffer, sizeof buffer, output_))
        return {};
    std::string text = buffer;
    text.erase(text.find_last_not_of("\r\n") + 1);
    return text;
}

int ChildProcess::wait() {
    if (pid_ > 0) {
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
    }
    return status_;
}

void ChildProcess::kill(int signal) {
    if (pid_ <= 0)
        return; // ::kill(-1, …) would reach every process of the user
    ::kill(pid_, signal);
    wait();
}

} // namespace velmora::testing
