/*
 * Works out where the single-instance lock file lives and checks whether a live process holds its
 * flock. A folder qualifies only through IsPrivateFolder: InstanceLockFolder prefers the runtime
 * folder and otherwise uses a per-uid folder under a shared base, InstanceLockPath names the file
 * in it, and InstanceLockHeld probes the lock. ApplicationRunning chains these without creating
 * anything.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/app_identity.h"
#include "platform/paths.h"

namespace r88 {
namespace {

void Say(std::string* problem, const std::string& text) {
    if (problem != nullptr) *problem = text;
}

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool IsPrivateFolder(const std::string& path, std::string* problem) {
    struct stat st {};
    // lstat rather than stat, so a symlink is reported as not a folder even when it points at a
    // private one.
    if (::lstat(path.c_str(), &st) != 0) {
        Say(problem, path + ": " + std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        Say(problem, path + " is not a folder");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        Say(problem, path + " belongs to another user");
        return false;
    }
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[16];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        Say(problem, path + " is open to other users (mode " + mode + ")");
        return false;
    }
    return true;
}

std::string InstanceLockFolder(const std::string& runtimeFolder, const std::string& sharedBase, bool create,
                               std::string* problem) {
    if (!runtimeFolder.empty() && IsPrivateFolder(runtimeFolder)) return runtimeFolder;
    // For uid 1000 and base "/tmp" this gives "/tmp/vantiro-r88-1000".
    const std::string own = Joined(sharedBase, "vantiro-r88-" + std::to_string(::geteuid()));
    // A folder we have just made is ours; the umask may have taken bits we need.
    if (create && ::mkdir(own.c_str(), S_IRWXU) == 0) ::chmod(own.c_str(), S_IRWXU);
    if (IsPrivateFolder(own, problem)) return own;
    return {};
}

std::string InstanceLockPath(const std::string& folder) {
    return Joined(folder, std::string(kAppName) + ".lock");
}

bool InstanceLockHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;  // no lock file: nobody runs
    bool held = false;
    // A shared lock fails with EWOULDBLOCK only while another process holds an exclusive one; any
    // other error counts as not held.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) held = errno == EWOULDBLOCK;
    ::close(fd);  // also lets go of our own probe
    return held;
}

bool ApplicationRunning() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string shared = TempFolder();
    if (shared.size() > 1 && shared.back() == '/') shared.pop_back();
    // create is false, so a missing per-uid folder makes the folder empty and the answer false.
    const std::string folder = InstanceLockFolder(runtime != nullptr ? runtime : "", shared, false, nullptr);
    return !folder.empty() && InstanceLockHeld(InstanceLockPath(folder));
}

}  // namespace r88
