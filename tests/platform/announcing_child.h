#pragma once
// A helper program a test starts for itself (an X server, a session bus):
// it writes where to reach it as one line on a descriptor it is given, and
// it is ended with the object.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace r88 {

class CAnnouncingChild {
public:
    // `args` are the program and its arguments; `kFdMark` inside an argument
    // is replaced by the number of the descriptor the line is written to.
    static constexpr char kFdMark[] = "{fd}";

    explicit CAnnouncingChild(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) {
            why_ = "no pipe";
            return;
        }
        for (std::string& a : args)
            if (const auto at = a.find(kFdMark); at != std::string::npos)
                a.replace(at, sizeof kFdMark - 1, std::to_string(fds[1]));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            pid_ = -1;
            why_ = args[0] + " is not installed";
            return;
        }
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') line_ += c;
        close(fds[0]);
        if (line_.empty()) why_ = args[0] + " did not start";
    }
    ~CAnnouncingChild() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    CAnnouncingChild(const CAnnouncingChild&) = delete;
    CAnnouncingChild& operator=(const CAnnouncingChild&) = delete;

    // The line it wrote; empty when it did not start (Why() says why).
    const std::string& Line() const { return line_; }
    const std::string& Why() const { return why_; }

private:
    pid_t pid_ = -1;
    std::string line_;
    std::string why_;
};

}  // namespace r88
