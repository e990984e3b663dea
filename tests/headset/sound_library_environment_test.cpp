// What the program tells the sound library before loading it.
#include "headset/sound_library_environment.h"

#include <gtest/gtest.h>

#include "soundlib/sound_library_api.h"

namespace r88 {
namespace {

std::optional<std::optional<std::string>> Entry(const std::vector<SoundEnvironmentEntry>& entries,
                                                const char* name) {
    for (const SoundEnvironmentEntry& e : entries)
        if (e.name == name) return e.value;
    return std::nullopt;
}

TEST(SoundLibraryEnvironmentTest, TheDemoEmulatesTheCardAndNeverTouchesTheRealState) {
    const DeviceTables tables = ProductDeviceTables();
    EXPECT_EQ(HeadsetUsbIds(tables), "0d8c:01da");

    struct Case {
        bool simulate;
        std::string simState;
        std::optional<std::optional<std::string>> backend, stateDir;
    };
    const Case cases[] = {
        // The real program: the real cards, the state where the library keeps it.
        {false, "", std::nullopt, std::nullopt},
        {true, "", std::optional<std::string>(kSoundBackendEmulated), std::optional<std::string>()},
        {true, "/tmp/demo", std::optional<std::string>(kSoundBackendEmulated),
         std::optional<std::string>("/tmp/demo/sound")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulate ? "simulate " + c.simState : "real");
        const auto entries = SoundLibraryEnvironment(tables, c.simulate, c.simState);
        EXPECT_EQ(Entry(entries, kSoundUsbIdsEnv), std::optional<std::string>("0d8c:01da"));
        EXPECT_EQ(Entry(entries, kSoundBackendEnv), c.backend);
        EXPECT_EQ(Entry(entries, kSoundStateDirEnv), c.stateDir);
    }
}

}  // namespace
}  // namespace r88
