#pragma once
// Where the application's single-instance lock lives and whether a running
// copy holds it, without Qt, so that r88ctl can keep off the hardware while
// the application drives it.
#include <string>

namespace r88 {

// True when `path` is a real folder (not a link) owned by this user that no
// one else may read or write; otherwise false with `problem` saying why.
bool IsPrivateFolder(const std::string& path, std::string* problem = nullptr);

// The runtime folder when it is private to this user, else
// "<sharedBase>/vantiro-r88-<uid>" (made 0700 when `create` and missing).
// A folder another user owns or may write is never used. Empty (with
// `problem` saying why) when neither folder can be used.
std::string InstanceLockFolder(const std::string& runtimeFolder, const std::string& sharedBase, bool create,
                               std::string* problem);

// "<folder>/<application name>.lock".
std::string InstanceLockPath(const std::string& folder);

// True while a live process holds the lock file at `path`: the lock is an
// flock on the file, so a file left by a process that is gone is free.
bool InstanceLockHeld(const std::string& path);

// Whether the application runs in this user's session ($XDG_RUNTIME_DIR, or
// the private folder in the temporary folder). Creates nothing.
bool ApplicationRunning();

}  // namespace r88
