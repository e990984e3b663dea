// r88ctl light DEVICE on the emulated devices, each run its own process:
// the change lands in the current profile and in the device.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <string>

#include "platform/json_file.h"
#include "tests/cli/ctl_tool_run.h"
#include "tests/cli/profile_json.h"

namespace r88 {
namespace {

using test::LightInfo;
using test::ParseJson;
using test::ToolOutcome;

// One row per device kind: the name the tool takes on its command line, the folder its profiles
// live in under the data root, and the two effect numbers the tests compare.
struct Kind {
    const char* device;
    const char* folder;
    int effect;        // one its panel offers besides 2
    int deviceEffect;  // what the device holds for it: the host draws the keyboard's from 18 on
};

// The four kinds every test walks. For the mouse, the pad and the headset the device holds the
// same effect number as the profile, while the keyboard's 25 reads back from the device as 0.
const Kind kKinds[] = {{"keyboard", "keyboard", 25, 0},
                       {"mouse", "mouse", 8, 8},
                       {"mousepad", "MousePad", 6, 6},
                       {"headset", "HD", 7, 7}};

// Reads back both places the light command writes to: the emulated device, through the tool's own
// read command, and the current profile's document on disk.
class CtlLightTest : public test::CtlToolTest {
protected:
    Json::Value DeviceLight(const std::string& device) const {
        // A failed read is recorded but parsing goes on, so the caller's comparison fails as well
        // instead of stopping the loop.
        const ToolOutcome read = Sim("read " + device);
        EXPECT_EQ(read.code, 0) << read.err;
        return ParseJson(read.out)["LightInfo"];
    }
    // "LightInfo" of the current profile's document, as saved.
    Json::Value ProfileLight(const Kind& k) const {
        // ProfileList.ini is read as JSON. Its profileselect value indexes the profilelist array,
        // and that entry's profileUUID names the profile document, UUID.Json, whose first Device
        // entry holds LightInfo.
        const Json::Value list = CJsonFile().ReadJson((DataFolder(k.folder) / "ProfileList.ini").string());
        const std::string id = list["profilelist"][list["profileselect"].asUInt()]["profileUUID"].asString();
        return CJsonFile().ReadJson(
            (DataFolder(k.folder) / (id + ".Json")).string())["Device"][0]["LightInfo"];
    }
    // The lines after the device line.
    static std::string Tail(const std::string& out) { return out.substr(out.find('\n') + 1); }
};

TEST_F(CtlLightTest, TwoChangesInARowLeaveTheProfileAndTheDeviceWithBoth) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.device);
        const std::string device = k.device;
        // The first run names all seven fields, so every later run can be checked against a fully
        // known state.
        const ToolOutcome first =
            Sim("light " + device + " --effect 2 --brightness 1 --speed 3 --direction 0 --colour 10,20,30");
        ASSERT_EQ(first.code, 0) << first.err;
        // The first output line starts with the device name, two spaces and the /sim/ path.
        // device.size() + 7 covers the name plus "  /sim/", so for "keyboard" it compares 15
        // characters.
        EXPECT_EQ(first.out.compare(0, device.size() + 7, device + "  /sim/"), 0) << first.out;
        EXPECT_EQ(Tail(first.out).substr(0, Tail(first.out).find('\n')),
                  "light: effect 2 brightness 1 speed 3 direction 0 multicolour 0 colour 10,20,30");
        // A settings line follows the light line somewhere in the output.
        EXPECT_NE(first.out.find("\nsettings: "), std::string::npos) << first.out;
        EXPECT_EQ(DeviceLight(device), LightInfo(2, 1, 3, 0, 0, 10, 20, 30));
        EXPECT_EQ(ProfileLight(k), LightInfo(2, 1, 3, 0, 0, 10, 20, 30));

        // The second change keeps what the first set and it did not name.
        const ToolOutcome second = Sim("light " + device + " --effect " + std::to_string(k.effect) +
                                       " --speed 1 --direction 1 --multicolour 1");
        ASSERT_EQ(second.code, 0) << second.err;
        EXPECT_NE(second.out.find("\nlight: effect " + std::to_string(k.effect) +
                                  " brightness 1 speed 1 direction 1 multicolour 1 colour 10,20,30\n"),
                  std::string::npos)
            << second.out;
        // The device and the profile part ways only on the effect: for the keyboard the profile
        // keeps 25 while the device holds 0.
        EXPECT_EQ(DeviceLight(device), LightInfo(k.deviceEffect, 1, 1, 1, 1, 10, 20, 30));
        EXPECT_EQ(ProfileLight(k), LightInfo(k.effect, 1, 1, 1, 1, 10, 20, 30));

        // A colour alone ends the multicolour flag, as the panel's colour controls do.
        ASSERT_EQ(Sim("light " + device + " --colour 0,0,255").code, 0);
        // Only the device is checked here. Effect, brightness, speed and direction stay as the
        // second run left them.
        EXPECT_EQ(DeviceLight(device), LightInfo(k.deviceEffect, 1, 1, 1, 0, 0, 0, 255));
    }
    // However many runs, nothing is written into the home folder.
    EXPECT_TRUE(std::filesystem::is_empty(home_));
}

TEST_F(CtlLightTest, ValuesTheKindCannotTakeAreUsageErrorsAndChangeNothing) {
    struct Case {
        const char* line;
        const char* says;  // "" for the usage alone
    };
    // The empty-message cases are parse errors (missing device, missing value, unknown option, a
    // non-number, a colour with the wrong count or a part over 255, an effect number too large to
    // read). The others are values out of range for the option or the kind.
    const Case cases[] = {
        {"light keyboard", ""},
        {"light", ""},
        {"light toaster --brightness 1", ""},
        {"light keyboard --brightness", ""},
        {"light keyboard --glow 1", ""},
        {"light keyboard --brightness one", ""},
        {"light keyboard --colour 1,2", ""},
        {"light keyboard --colour 256,0,0", ""},
        {"light keyboard --colour 1,2,3,4", ""},
        {"light keyboard --brightness 5", "brightness 5 is not 0..4"},
        {"light mouse --speed -1", "speed -1 is not 0..4"},
        {"light mousepad --direction 2", "direction 2 is not 0 or 1"},
        {"light headset --multicolour 3", "multicolour 3 is not 0 or 1"},
        {"light keyboard --effect 18", "the keyboard has no effect 18"},
        {"light mouse --effect 9", "the mouse has no effect 9"},
        {"light mousepad --effect 5", "the mouse pad has no effect 5"},
        {"light headset --effect 37", "the headset has no effect 37"},
        {"light keyboard --speed 1 --effect 99999999999", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ToolOutcome outcome = Sim(c.line);
        // Every case exits with 2 and prints nothing on stdout.
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.out, "");
        // An empty says only requires err to begin with "usage: ". Otherwise err must begin with
        // "r88ctl: " followed by the message. compare(0, size) checks just that prefix.
        const std::string said = *c.says == '\0' ? "usage: " : std::string("r88ctl: ") + c.says;
        EXPECT_EQ(outcome.err.compare(0, said.size(), said), 0) << outcome.err;
    }
    // Nothing was written anywhere: no profile made, no memory kept.
    EXPECT_FALSE(std::filesystem::exists(state_ / "data"));
    for (const char* device : {"keyboard", "mouse", "mousepad", "headset"})
        EXPECT_FALSE(std::filesystem::exists(state_ / device / "data.bin")) << device;
}

TEST_F(CtlLightTest, ADeviceThatDoesNotAnswerEndsWithTheFailedCommandNamed) {
    for (const char* device : {"keyboard", "mouse", "mousepad", "headset"}) {
        SCOPED_TRACE(device);
        // The silent fault makes the named device never answer. The run must exit with 1 and name
        // the unanswered command, whose name starts with CMD_.
        const ToolOutcome outcome =
            Sim(std::string("--sim-fault ") + device + ":silent light " + device + " --brightness 2");
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.err.find(std::string("r88ctl: ") + device + ": CMD_"), std::string::npos)
            << outcome.err;
    }
    // With the pad left off the bus, the whole error line is fixed.
    const ToolOutcome missing = SimWithout("mousepad", "light mousepad --brightness 2");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "r88ctl: no device: mousepad\n");
}

}  // namespace
}  // namespace r88
