/*
 * Keeps the emulated devices' persistent memories as files in a folder that one process holds at a
 * time. Open first takes an exclusive flock on the folder's lock file, and only then deletes
 * temporary files left by a killed run. Attach reads and checks every memory file of a device
 * before changing anything. It then writes the files into the firmware and installs a change
 * callback that calls Save. The callback holds only a weak pointer, so it stops saving once the
 * store is gone. Save serialises writes under mutex_ and records the last failure for LastProblem.
 */
#include "sim/sim_state_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/paths.h"
#include "platform/temp_files.h"
#include "platform/trace.h"

namespace r88::sim {
namespace {

constexpr char kLockFileName[] = "lock";
// No memory of ours is larger; a bigger file is not read at all.
constexpr size_t kMaxMemoryFile = 1u << 20;

// Reads errno as it is at the call, so it must be called before anything else that could change
// errno.
std::string Errno() {
    return std::strerror(errno);
}

// The whole file, or nothing (missing: `missing` set; unreadable: `problem`).
std::optional<std::vector<uint8_t>> ReadFile(const std::string& path, bool& missing, std::string& problem) {
    missing = false;
    // O_NONBLOCK keeps the open from hanging on a FIFO. Such a file is then refused by the S_ISREG
    // check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only ENOENT counts as missing. Other open errors, such as permission denied, become a
        // problem.
        missing = errno == ENOENT;
        if (!missing) problem = path + ": " + Errno();
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::vector<uint8_t>> bytes;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = path + ": not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > kMaxMemoryFile) {
        problem = path + ": " + std::to_string(st.st_size) + " bytes, no memory is that large";
    } else {
        std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // EINTR is retried. An early end of file or another error stops the loop and leaves `done`
        // short, which is refused below.
        while (done < data.size()) {
            const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (done == data.size())
            bytes = std::move(data);
        else
            problem = path + ": could not be read";
    }
    ::close(fd);
    // Holds the bytes only when the file was read to exactly its stat size. Otherwise it is
    // nullopt, with `problem` set.
    return bytes;
}

}  // namespace

std::shared_ptr<CSimStateStore> CSimStateStore::Open(const std::string& folder, std::string& problem) {
    // `root` ends in a slash, so file names can be appended directly.
    const std::string root = WithSlash(folder);
    // An empty folder is refused before anything is made.
    if (folder.empty() || !MakeFolders(root)) {
        problem = "the state folder " + folder + " cannot be made";
        return nullptr;
    }
    const std::string lockPath = root + kLockFileName;
    // O_NOFOLLOW refuses a symbolic link in place of the lock file. A newly created lock file is
    // readable by its owner only.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem = lockPath + ": " + Errno();
        return nullptr;
    }
    // An flock ends with its process, so a killed run leaves no stale lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK is how LOCK_NB reports a lock that is already held. Any other error is
        // reported with its path.
        problem = errno == EWOULDBLOCK ? "another process is using the emulated devices in " + folder
                                       : lockPath + ": " + Errno();
        ::close(fd);
        return nullptr;
    }
    // Whatever a killed process was writing here is ours to clear now, and
    // only now: no other process of ours writes in the folder while we hold it.
    const TempSweep sweep = SweepStaleTempFiles(SimStateSweepFolders(root));
    TraceF("%s: %d stale temporary files removed\n", root.c_str(), sweep.removed);
    // The constructor is private, hence `new`. A shared_ptr is needed because Attach relies on
    // weak_from_this.
    return std::shared_ptr<CSimStateStore>(new CSimStateStore(root, fd));
}

CSimStateStore::~CSimStateStore() {
    // Closing the descriptor also releases the flock, so the next Open can succeed.
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string CSimStateStore::FilePath(const std::string& deviceName, SimMemory memory) const {
    // For example, folder_ "/s/", device "keyboard" and a memory named "keyblock" give
    // "/s/keyboard/keyblock.bin".
    return folder_ + deviceName + "/" + std::string(SimMemoryName(memory)) + ".bin";
}

std::string CSimStateStore::LastProblem() const {
    // Copied under the mutex because Save writes problem_ under the same lock.
    std::lock_guard lock(mutex_);
    return problem_;
}

bool CSimStateStore::Attach(const std::string& deviceName, EmulatedDevice& device, std::string& problem) {
    // The name becomes a folder name below folder_, so it must be a plain file name.
    if (!IsPlainFileName(deviceName)) {
        problem = "not a device name: " + deviceName;
        return false;
    }
    // Every file is checked before any memory changes: a device is loaded whole or not at all.
    std::array<std::optional<std::vector<uint8_t>>, kSimMemoryCount> loaded;
    for (SimMemory m : kPersistentMemories) {
        const std::string path = FilePath(deviceName, m);
        bool missing = false;
        std::optional<std::vector<uint8_t>> bytes = ReadFile(path, missing, problem);
        // A missing file leaves that memory as the factory made it and is no error.
        if (missing) continue;
        // ReadFile has already filled `problem`.
        if (!bytes) return false;
        const size_t expected = device.Memory(m).size();
        if (bytes->size() != expected) {
            problem = path + ": " + std::to_string(bytes->size()) + " bytes, the " + deviceName + "'s " +
                      std::string(SimMemoryName(m)) + " memory has " + std::to_string(expected);
            return false;
        }
        loaded[static_cast<size_t>(m)] = std::move(bytes);
    }
    CommandFirmware& firmware = device.Firmware();
    for (SimMemory m : kPersistentMemories)
        if (const auto& bytes = loaded[static_cast<size_t>(m)]) firmware.WriteMemory(m, 0, *bytes);

    const std::weak_ptr<CSimStateStore> store = weak_from_this();
    // The weak pointer keeps the callback from holding the store alive. After the store is
    // destroyed, memory changes are simply not saved.
    firmware.SetMemoryChanged([store, deviceName, &firmware](SimMemory m) {
        if (const auto s = store.lock()) s->Save(deviceName, m, firmware.Memory(m));
    });
    return true;
}

bool CSimStateStore::Save(const std::string& deviceName, SimMemory memory, std::span<const uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    const std::string path = FilePath(deviceName, memory);
    std::string problem;
    // The device folder is made on every save, so a folder removed while running is recreated.
    if (!MakeFolders(folder_ + deviceName + "/")) {
        problem = folder_ + deviceName + "/ cannot be made";
    } else {
        // A device's flash survives a crashed process, not a power cut: no flush to disk.
        AtomicWriteOptions options;
        options.newMode = 0600;
        options.sync = false;
        if (!WriteFileAtomically(
                path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), options))
            problem = path + ": " + Errno();
    }
    if (problem.empty()) return true;
    TraceF("%s\n", problem.c_str());
    // Set only on failure and never cleared, so LastProblem keeps reporting the latest failure
    // even after later saves succeed.
    problem_ = problem;
    return false;
}

}  // namespace r88::sim
