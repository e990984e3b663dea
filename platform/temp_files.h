#pragma once
// Writing a file whole through a temporary file of ours (see
// temp_file_name.h), and removing the temporary files that a killed writer
// left behind.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace r88 {

// Creates a new temporary file of ours beside `target` (same folder) with
// `mode` as the kernel's umask leaves it, never through a link. Its path goes
// to `tempPath`. The descriptor, or -1 with errno.
int CreateTempFileFor(const std::string& target, std::string& tempPath, mode_t mode = 0666);

struct AtomicWriteOptions {
    // Mode of a new file (the umask applies); a file that is replaced keeps its own.
    mode_t newMode = 0666;
    // Flush the file and its folder to disk: a power cut then also leaves the
    // old or the new file. A crash of the process leaves one without it.
    bool sync = true;
    // Called with the complete temporary file just before it is renamed over
    // the target; false abandons the write (used to play a crash or a full disk).
    std::function<bool(const std::string& tempPath)> beforeRename;
};

// Writes `data` to a temporary file and renames it over `path`, so that a
// reader, a crash or a full disk sees the old or the new file, never a part.
// False (errno set, the old file unchanged, no temporary file left) when it
// could not be written.
bool WriteFileAtomically(const std::string& path, std::string_view data,
                         const AtomicWriteOptions& options = {});

// Whether the process that wrote a temporary file still runs.
bool TempFileWriterAlive(long pid);

struct TempSweep {
    int removed = 0;  // left by a writer that is gone
    int kept = 0;     // still being written by a live process
};

// Removes from `folder`, and from its sub-folders `depth` levels down, the
// temporary files of ours whose writer is gone. Only regular files with our
// naming are removed (of the target `onlyTarget`, when given); links are
// never followed, neither to files nor to folders. The caller holds the lock
// of every folder it sweeps.
TempSweep SweepStaleTempFiles(const std::string& folder, int depth, std::string_view onlyTarget = {});

// Where the application writes outside a state folder of the emulated
// devices: the data root (when `simStateFolder` is empty; else the data root
// lies inside that folder, which its own lock covers), the settings folder,
// the state folder of the headset's sound library, the update download
// folder and our autostart entry's folder (only the entry's own temporary
// files there).
struct SweepFolder {
    std::string path;
    int depth = 0;
    std::string onlyTarget;
};
std::vector<SweepFolder> ApplicationSweepFolders(const std::string& simStateFolder);

// A state folder of the emulated devices: the device memories, the sound
// library's state and the demo's data root with its device folders.
std::vector<SweepFolder> SimStateSweepFolders(const std::string& stateFolder);

// Sweeps every folder of the list; the removed and kept files summed up.
TempSweep SweepStaleTempFiles(const std::vector<SweepFolder>& folders);

}  // namespace r88
