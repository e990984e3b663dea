// What the program tells the sound library before loading it.
#include "headset/sound_library_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "soundlib/sound_library_api.h"

namespace r88 {
namespace {

// Returns an empty outer optional when the name is absent, and an empty inner one when it is
// listed with no value; the second test shows such an entry removes the variable.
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
        std::optional<std::optional<std::string>> backend, stateDir, failSet;
    };
    // Real program: backend and fail-set are removed and the state folder is not listed. Demo: the
    // emulated backend is set and the fail-set is not listed; with no demo state the state folder
    // is removed, and with "/tmp/demo" it becomes "/tmp/demo/sound".
    const Case cases[] = {
        // The real program: the real cards whatever the environment says, the
        // state where the library keeps it.
        {false, "", std::optional<std::string>(), std::nullopt, std::optional<std::string>()},
        {true, "", std::optional<std::string>(kSoundBackendEmulated), std::optional<std::string>(),
         std::nullopt},
        {true, "/tmp/demo", std::optional<std::string>(kSoundBackendEmulated),
         std::optional<std::string>("/tmp/demo/sound"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulate ? "simulate " + c.simState : "real");
        const auto entries = SoundLibraryEnvironment(tables, c.simulate, c.simState);
        // The USB ids come from the device tables and are the same in every case.
        EXPECT_EQ(Entry(entries, kSoundUsbIdsEnv), std::optional<std::string>("0d8c:01da"));
        EXPECT_EQ(Entry(entries, kSoundBackendEnv), c.backend);
        EXPECT_EQ(Entry(entries, kSoundStateDirEnv), c.stateDir);
        EXPECT_EQ(Entry(entries, kSoundFailSetEnv), c.failSet);
    }
}

TEST(SoundLibraryEnvironmentTest, AStrayEmulatedBackendIsDroppedOutsideTheDemo) {
    // Values left over from an emulated run must be cleared by a real start, and the demo start
    // must set the backend again.
    setenv(kSoundBackendEnv, kSoundBackendEmulated, 1);
    setenv(kSoundFailSetEnv, "*", 1);
    ApplySoundLibraryEnvironment(SoundLibraryEnvironment(ProductDeviceTables(), false, std::string()));
    EXPECT_EQ(std::getenv(kSoundBackendEnv), nullptr);
    EXPECT_EQ(std::getenv(kSoundFailSetEnv), nullptr);
    ApplySoundLibraryEnvironment(SoundLibraryEnvironment(ProductDeviceTables(), true, std::string()));
    ASSERT_NE(std::getenv(kSoundBackendEnv), nullptr);
    EXPECT_STREQ(std::getenv(kSoundBackendEnv), kSoundBackendEmulated);
    // The fail-set variable is not unset here because the demo start leaves it absent.
    for (const char* name : {kSoundBackendEnv, kSoundUsbIdsEnv, kSoundStateDirEnv}) unsetenv(name);
}

}  // namespace
}  // namespace r88
