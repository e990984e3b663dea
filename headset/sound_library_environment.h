#pragma once
// The sound library takes no arguments: what it needs to know (which USB
// cards are our headsets, whether to emulate one, where to keep its state)
// it reads from the environment when it starts. The program sets that up
// before the library is loaded.
#include <optional>
#include <string>
#include <vector>

#include "device/device_tables.h"

namespace r88 {

struct SoundEnvironmentEntry {
    std::string name;
    std::optional<std::string> value;  // nullopt: removed from the environment
};

// The headsets' USB ids of the tables, "vvvv:pppp,…" (lower-case hex).
std::string HeadsetUsbIds(const DeviceTables& tables);

// What the library is told. The demo (`simulate`) uses the emulated headset
// and keeps its state in `simStateFolder`/sound, or in memory only without
// a state folder, so that it never touches the real headset's state. The
// real program removes the variables that select the emulated card and make
// its sets fail: they are honoured under the demo only.
std::vector<SoundEnvironmentEntry> SoundLibraryEnvironment(const DeviceTables& tables, bool simulate,
                                                           const std::string& simStateFolder);

// Puts the entries into this process's environment.
void ApplySoundLibraryEnvironment(const std::vector<SoundEnvironmentEntry>& entries);

}  // namespace r88
