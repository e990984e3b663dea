#pragma once
// The persistent memories of the emulated devices kept in a folder across
// runs, as a real device keeps its flash:
//   <folder>/lock                     flock-ed by the one process using the folder
//   <folder>/<device>/<memory>.bin    one file per persistent memory, e.g. keyboard/keyblock.bin
// A device's files are read when it is attached (a missing file leaves the
// memory as the factory made it) and a file is rewritten, through a
// temporary file renamed over it, after every command that changed its
// memory. Light frames never touch the folder.
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "sim/emulated_devices.h"

namespace r88::sim {

class CSimStateStore : public std::enable_shared_from_this<CSimStateStore> {
public:
    // Takes the folder (made when missing) for this process. Null, with
    // `problem` saying why, when another process uses it or it cannot be
    // used. The lock goes with the store (or with the process, when killed).
    static std::shared_ptr<CSimStateStore> Open(const std::string& folder, std::string& problem);
    ~CSimStateStore();
    CSimStateStore(const CSimStateStore&) = delete;
    CSimStateStore& operator=(const CSimStateStore&) = delete;

    // Loads the device's memories from its files, then keeps the files up to
    // date. A file whose size is not the memory's is refused: false with
    // `problem`, nothing of the device loaded, nothing kept.
    bool Attach(const std::string& deviceName, EmulatedDevice& device, std::string& problem);

    // Writes one memory file (temporary file, then rename). False, with the
    // reason kept for LastProblem, when it could not be written.
    bool Save(const std::string& deviceName, SimMemory memory, std::span<const uint8_t> bytes);

    std::string FilePath(const std::string& deviceName, SimMemory memory) const;
    const std::string& Folder() const { return folder_; }
    // The last write that failed, "" when none did.
    std::string LastProblem() const;

private:
    CSimStateStore(std::string folder, int lockFd) : folder_(std::move(folder)), lockFd_(lockFd) {}

    std::string folder_;
    int lockFd_ = -1;
    mutable std::mutex mutex_;  // one write at a time; guards problem_
    std::string problem_;
};

}  // namespace r88::sim
