/*
 * Starts the opener command through the PATH lookup of posix_spawnp, with the file appended as the
 * last argument. It then polls the child without blocking every kPollInterval until the child
 * exits, the stop predicate returns true, or the limit passes. Only an exit status of 0 counts as
 * handed over. A child still running at the end is reaped by a detached thread.
 */
#include "update/package_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace r88 {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Some child must still wait for it, or it would stay a zombie until we exit.
void ReapLater(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
}  // namespace

OpenResult OpenWithDesktop(const std::vector<std::string>& command, const std::string& file,
                           std::chrono::milliseconds limit, const std::function<bool()>& stopRequested) {
    if (command.empty()) return OpenResult::kNotOpened;
    std::vector<std::string> args = command;
    args.push_back(file);
    std::vector<char*> argv;
    // argv points into the strings held by args, which must stay alive until the spawn has read
    // them.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return OpenResult::kNotOpened;

    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // A result of 0 means the child is still running, and EINTR only repeats the poll. With a
        // 5000 ms limit that comes to about 250 polls.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? OpenResult::kHandedOver
                                                                 : OpenResult::kNotOpened;
        }
        if (done < 0 && errno != EINTR) return OpenResult::kNotOpened;
        const bool stop = stopRequested && stopRequested();
        if (stop || std::chrono::steady_clock::now() >= deadline) {
            ReapLater(pid);
            return stop ? OpenResult::kStopped : OpenResult::kNotOpened;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace r88
