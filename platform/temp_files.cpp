#include "platform/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/temp_file_name.h"

namespace r88 {
namespace {

bool WriteAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SweepFolderAt(int dirFd, int depth, std::string_view onlyTarget, TempSweep& sweep) {
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return;
    }
    std::vector<std::string> subFolders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth > 0) subFolders.emplace_back(name);
            continue;
        }
        TempFileNameParts parts;
        if (!S_ISREG(st.st_mode) || !ParseTempFileName(name, &parts)) continue;
        if (!onlyTarget.empty() && parts.target != onlyTarget) continue;
        if (TempFileWriterAlive(parts.pid)) {
            ++sweep.kept;
        } else if (::unlinkat(dirFd, entry->d_name, 0) == 0) {
            ++sweep.removed;
        }
    }
    for (const std::string& sub : subFolders) {
        // O_NOFOLLOW: a folder swapped for a link since it was looked at is not entered.
        const int fd = ::openat(dirFd, sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) SweepFolderAt(fd, depth - 1, onlyTarget, sweep);
    }
    ::closedir(dir);
}

}  // namespace

int CreateTempFileFor(const std::string& target, std::string& tempPath, mode_t mode) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<std::uint64_t> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}() ^
                                        (static_cast<std::uint64_t>(::getpid()) << 32)};
    std::string folder, name;
    SplitPath(target, folder, name);
    const std::string prefix = folder + TempFilePrefix(name, static_cast<long>(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t bits = random() ^ counter.fetch_add(1, std::memory_order_relaxed);
        tempPath = prefix;
        for (std::size_t i = 0; i < kTempFileUniqueLength; ++i, bits /= sizeof kChars - 1)
            tempPath += kChars[bits % (sizeof kChars - 1)];
        const int fd = ::open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteFileAtomically(const std::string& path, std::string_view data, const AtomicWriteOptions& options) {
    std::string temp;
    const int fd = CreateTempFileFor(path, temp, options.newMode);
    if (fd < 0) return false;
    // The file we replace keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, data) && (!options.sync || ::fsync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    if (ok && options.beforeRename && !options.beforeRename(temp)) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    if (options.sync) {
        std::string folder, name;
        SplitPath(path, folder, name);
        SyncFolder(folder);
    }
    return true;
}

bool TempFileWriterAlive(long pid) {
    if (pid <= 0) return false;
    // EPERM: a process of another user has that id; it is alive all the same.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

TempSweep SweepStaleTempFiles(const std::string& folder, int depth, std::string_view onlyTarget) {
    TempSweep sweep;
    if (folder.empty()) return sweep;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) SweepFolderAt(fd, depth, onlyTarget, sweep);
    return sweep;
}

TempSweep SweepStaleTempFiles(const std::vector<SweepFolder>& folders) {
    TempSweep total;
    for (const SweepFolder& f : folders) {
        const TempSweep one = SweepStaleTempFiles(f.path, f.depth, f.onlyTarget);
        total.removed += one.removed;
        total.kept += one.kept;
    }
    return total;
}

}  // namespace r88
