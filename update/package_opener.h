#pragma once
// Handing a downloaded package to the desktop (xdg-open and whatever the
// user's desktop runs for it). We never install anything ourselves.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace r88 {

enum class OpenResult {
    kHandedOver,  // the opener ended with status 0
    kNotOpened,   // it could not start, failed, or did not end in time
    kStopped,     // the caller asked to stop first
};

// Runs `command` with `file` as its last argument as a child process and
// waits at most `limit` for it. `stopRequested` (may be empty) is asked
// while waiting. A child still running when the wait ends is left to run
// (it may be the installer's window) and is reaped in the background.
OpenResult OpenWithDesktop(const std::vector<std::string>& command, const std::string& file,
                           std::chrono::milliseconds limit, const std::function<bool()>& stopRequested);

}  // namespace r88
