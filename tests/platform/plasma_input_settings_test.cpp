// Plasma's input settings: the values written where Plasma keeps them in a
// private configuration folder, and the bus calls that make Plasma apply
// them, checked against a stand-in for Plasma on a private session bus.
#include "platform/plasma_input_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kde_config_file.h"
#include "platform/key_repeat_timing.h"
#include "platform/x11_input_settings.h"
#include "tests/platform/private_session_bus.h"
#include "tests/platform/private_x_server.h"
#include "tests/platform/stub_plasma_service.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class PlasmaInputSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("r88-plasma-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void WriteFile(const char* name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    std::optional<std::string> Entry(const char* file, const KdeConfigGroup& group, const char* key) {
        return ReadKdeConfigEntry((dir_ / file).string(), group, key);
    }
    PlasmaPlace Place(const std::string& bus, const std::string& display = {}) {
        return PlasmaPlace{dir_.string(), bus, display};
    }

    fs::path dir_;
};

const std::vector<CStubPlasmaService::Device> kDevices = {
    {"event3", "AT Keyboard", 1, 1, false, 0.0, false},
    {"event5", "USB Mouse", 1133, 49271, true, 0.2, false},
    {"event7", "Touchpad", 2, 7, true, -0.5, true},
};

TEST_F(PlasmaInputSettingsTest, OnWaylandTheUsersKeysAreReadAndChangesGoToKWinAndThePlasmaFiles) {
    const CPrivateSessionBus bus;
    if (bus.Address().empty()) GTEST_SKIP() << bus.Why();
    CStubPlasmaService plasma(bus.Address(), kDevices);
    ASSERT_TRUE(plasma.Ready());
    WriteFile("kcminputrc",
              "[Keyboard]\nNumLock=2\nRepeatDelay=250\n\n[Libinput][1133][49271][USB Mouse]\n"
              "PointerAcceleration=0.200\n");
    WriteFile("kdeglobals", "[KDE]\nWheelScrollLines=7\n");

    auto settings = MakePlasmaInputSettings(SessionType::kWayland, Place(bus.Address()));
    EXPECT_TRUE(settings->Supported());
    EXPECT_EQ(settings->PointerSupport(), kAllPointerSettings);

    // Keys the user's files lack read as Plasma's defaults, and are no choice of the user's.
    const std::uint16_t defaultRepeat = KeyRepeatFromIntervalMs(40);  // 25 per second
    EXPECT_EQ(settings->ReadKeyRepeat(), (KeyRepeatSettings{defaultRepeat, 0}));
    EXPECT_EQ(settings->ReadUserKeyRepeat(), (UserKeyRepeat{std::nullopt, 0}));
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{12, true, 7, 400}));
    EXPECT_EQ(settings->ReadUserPointer(), (PointerSettings{12, std::nullopt, 7, std::nullopt}));

    // The pointer goes to every pointer device through KWin, not to the keyboard.
    settings->SetPointerSpeed(15);
    settings->SetPointerPrecision(0);
    Lines seen = plasma.Seen(4);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(
        seen,
        (Lines{"set event5 pointerAcceleration 0.5", "set event5 pointerAccelerationProfileFlat true",
               "set event7 pointerAcceleration 0.5", "set event7 pointerAccelerationProfileFlat true"}));
    EXPECT_TRUE(plasma.DeviceState(1).flat);
    plasma.Clear();
    settings->SetPointerPrecision(1);
    EXPECT_EQ(plasma.Seen(2).at(0), "set event5 pointerAccelerationProfileAdaptive true");
    EXPECT_EQ(settings->ReadPointer().speed, 15u);
    EXPECT_EQ(settings->ReadPointer().precision, true);

    // The key repeat in kcminputrc, announced as Plasma's keyboard module does.
    plasma.Clear();
    settings->SetKeyRepeatRate(7);
    settings->SetKeyRepeatDelay(3);
    EXPECT_EQ(Entry("kcminputrc", {"Keyboard"}, "RepeatDelay"), "1000");
    EXPECT_EQ(Entry("kcminputrc", {"Keyboard"}, "NumLock"), "2");
    EXPECT_EQ(settings->ReadUserKeyRepeat(), (UserKeyRepeat{7, 3}));
    EXPECT_EQ(
        plasma.Seen(4),
        (Lines{"notice /kcminputrc ConfigChanged Keyboard:RepeatRate", "notice /Layouts reloadConfig",
               "notice /kcminputrc ConfigChanged Keyboard:RepeatDelay", "notice /Layouts reloadConfig"}));

    // Double-click time and wheel lines in kdeglobals, announced to every program.
    plasma.Clear();
    settings->SetDoubleClickTime(300);
    settings->SetWheelLines(kWheelScrollsPage);  // Plasma has no page per notch: left alone
    settings->SetWheelLines(4);
    EXPECT_EQ(Entry("kdeglobals", {"KDE"}, "DoubleClickInterval"), "300");
    EXPECT_EQ(Entry("kdeglobals", {"KDE"}, "WheelScrollLines"), "4");
    EXPECT_EQ(plasma.SeenSettled(), (Lines{"notice /kdeglobals ConfigChanged KDE:DoubleClickInterval",
                                           "notice /KGlobalSettings notifyChange 3 0",
                                           "notice /kdeglobals ConfigChanged KDE:WheelScrollLines",
                                           "notice /KGlobalSettings notifyChange 3 0"}));
    // KWin keeps the device's values in its group itself; the stand-in does not.
    EXPECT_EQ(settings->ReadUserPointer(), (PointerSettings{12, std::nullopt, 4, 300}));
}

TEST_F(PlasmaInputSettingsTest, WithoutKWinOrWithValuesPlasmaCannotHaveNothingIsPretended) {
    const CPrivateSessionBus bus;
    if (bus.Address().empty()) GTEST_SKIP() << bus.Why();
    // Hand-edited files: numbers that are none, out of range, or not numbers.
    WriteFile("kcminputrc", "[Keyboard]\nRepeatRate=fast\nRepeatDelay=-5\n");
    WriteFile("kdeglobals", "[KDE]\nWheelScrollLines=0\nDoubleClickInterval=nan\n");

    auto settings = MakePlasmaInputSettings(SessionType::kWayland, Place(bus.Address()));
    // No KWin answering: speed and profile have nowhere to go.
    EXPECT_EQ(settings->PointerSupport(), kWheelLinesSetting | kDoubleClickTimeSetting);
    settings->SetPointerSpeed(15);
    EXPECT_EQ(settings->ReadUserKeyRepeat(), UserKeyRepeat{});
    EXPECT_EQ(settings->ReadUserPointer(), PointerSettings{});
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{std::nullopt, std::nullopt, 3, 400}));

    // A configuration folder that cannot be written stores nothing as set.
    auto unwritable =
        MakePlasmaInputSettings(SessionType::kWayland, PlasmaPlace{"/proc/r88", bus.Address(), {}});
    unwritable->SetDoubleClickTime(300);
    EXPECT_EQ(unwritable->ReadUserPointer(), PointerSettings{});
}

TEST_F(PlasmaInputSettingsTest, OnX11TheRepeatAlsoReachesTheXServer) {
    const CPrivateSessionBus bus;
    if (bus.Address().empty()) GTEST_SKIP() << bus.Why();
    const CPrivateXServer server;
    if (server.Display().empty()) GTEST_SKIP() << server.Why();
    CStubPlasmaService plasma(bus.Address(), {});
    ASSERT_TRUE(plasma.Ready());

    auto settings = MakePlasmaInputSettings(SessionType::kX11, Place(bus.Address(), server.Display()));
    auto x = MakeX11InputSettings(server.Display());
    ASSERT_NE(x, nullptr);
    settings->SetKeyRepeatRate(23);
    settings->SetKeyRepeatDelay(2);
    EXPECT_EQ(x->ReadKeyRepeat(), (KeyRepeatSettings{23, 2}));
    EXPECT_EQ(settings->ReadUserKeyRepeat(), (UserKeyRepeat{23, 2}));
    EXPECT_EQ(plasma.Seen(4).size(), 4u);
    // Xvfb's devices lack the libinput driver's properties.
    EXPECT_EQ(settings->PointerSupport(), kWheelLinesSetting | kDoubleClickTimeSetting);
}

}  // namespace
}  // namespace r88
