/*
 * Builds the list of variables the sound library reads from the environment at start-up and writes
 * it into this process with setenv and unsetenv, so ApplySoundLibraryEnvironment has to run before
 * the library is loaded.
 */
#include "headset/sound_library_environment.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "soundlib/sound_library_api.h"

namespace r88 {

// Skips rows that are not headsets and rows whose ids are both 0. The substring check drops
// repeats, so two headset rows with 1234:5678 add that id once.
std::string HeadsetUsbIds(const DeviceTables& tables) {
    std::string ids;
    for (const DeviceDescription& d : tables.descriptions) {
        if (d.type != kDeviceHeadset || (d.vendorId == 0 && d.productId == 0)) continue;
        char id[16];
        std::snprintf(id, sizeof id, "%04x:%04x", d.vendorId, d.productId);
        if (ids.find(id) != std::string::npos) continue;
        if (!ids.empty()) ids += ',';
        ids += id;
    }
    return ids;
}

std::vector<SoundEnvironmentEntry> SoundLibraryEnvironment(const DeviceTables& tables, bool simulate,
                                                           const std::string& simStateFolder) {
    // The USB id list comes first in both modes. With no headset rows it is set to an empty
    // string, not removed.
    std::vector<SoundEnvironmentEntry> entries{{kSoundUsbIdsEnv, HeadsetUsbIds(tables)}};
    if (simulate) {
        entries.push_back({kSoundBackendEnv, std::string(kSoundBackendEmulated)});
        if (simStateFolder.empty())
            entries.push_back({kSoundStateDirEnv, std::nullopt});
        else
            entries.push_back(
                {kSoundStateDirEnv, (std::filesystem::path(simStateFolder) / "sound").string()});
    } else {
        // A stray value in the user's environment must not swap the real card
        // for the emulated one, nor make its sets fail.
        entries.push_back({kSoundBackendEnv, std::nullopt});
        entries.push_back({kSoundFailSetEnv, std::nullopt});
    }
    return entries;
}

void ApplySoundLibraryEnvironment(const std::vector<SoundEnvironmentEntry>& entries) {
    for (const SoundEnvironmentEntry& e : entries) {
        // Overwrite flag 1 replaces a value already in the environment, and nullopt removes the
        // variable.
        if (e.value)
            ::setenv(e.name.c_str(), e.value->c_str(), 1);
        else
            ::unsetenv(e.name.c_str());
    }
}

}  // namespace r88
