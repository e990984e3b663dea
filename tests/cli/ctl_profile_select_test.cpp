// r88ctl profile DEVICE list|select NAME on the emulated devices, each run
// its own process: the selection is recorded where the window reads it, and
// the device holds what the selected profile says.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "lighting/light_change.h"
#include "platform/json_file.h"
#include "profile/device_profile_list.h"
#include "tests/cli/ctl_tool_run.h"
#include "tests/cli/profile_json.h"

namespace r88 {
namespace {

using test::LightInfo;
using test::ParseJson;
using test::ToolOutcome;

// kind is the value CDeviceProfileList::SetKind takes for this device.
struct Kind {
    const char* device;  // as r88ctl takes it
    const char* folder;  // its folder in the data folder
    int kind;
};

// For the mousepad and the headset, the folder name differs from the name the tool takes.
const Kind kKinds[] = {{"keyboard", "keyboard", kDeviceKeyboard},
                       {"mouse", "mouse", kDeviceMouse},
                       {"mousepad", "MousePad", kDeviceMousePad},
                       {"headset", "HD", kDeviceHeadset}};

// Two distinct lightings. Their colours read back as bytes: 0x0A141E gives 10, 20, 30, and
// 0xC86432 gives 200, 100, 50, as in the expected LightInfo values below.
const LightChange kMorning{
    .effect = 2, .brightness = 1, .speed = 3, .direction = 0, .multicolour = 0, .colour = 0x0A141E};
const LightChange kEvening{
    .effect = 4, .brightness = 3, .speed = 1, .direction = 1, .multicolour = 1, .colour = 0xC86432};

class CtlProfileSelectTest : public test::CtlToolTest {
protected:
    // Sets the data directory only when it is unset or empty, so a value from the environment is
    // kept.
    void SetUp() override {
        CtlToolTest::SetUp();
        if (const char* data = std::getenv("VANTIRO_DATA_DIR"); data == nullptr || *data == '\0')
            setenv("VANTIRO_DATA_DIR", R88_BINARY_DIR "/share/vantiro-r88", 1);
    }

    // The kind's list as the tool made it, with a second profile "Evening";
    // "Profile1" stays current. Each profile gets its own lighting.
    void TwoProfiles(const Kind& k) {
        // The first list run creates the kind's list, with one current profile.
        const ToolOutcome first = Sim(std::string("profile ") + k.device + " list");
        ASSERT_EQ(first.code, 0) << first.err;
        ASSERT_EQ(first.out, "0\tProfile1\t*\n");
        // Opens the same list the tool wrote, with the folder path given a trailing slash. The
        // copy becomes entry 1 and is renamed "Evening".
        CDeviceProfileList list;
        list.SetKind(k.kind);
        list.SetPaths(DataFolder(k.folder).string() + "/", DefaultDocumentPath(k.folder));
        list.Init();
        ASSERT_TRUE(list.CopyProfile().done);
        ASSERT_TRUE(list.RenameProfile("Evening").done);
        // Entry 0 gets the morning lighting and entry 1 the evening lighting. Select(0, false)
        // then leaves entry 0 current, so the test starts from Profile1.
        ASSERT_TRUE(ApplyLightChangeToDocument(list.GetDocumentPath(list.Entries()[0].id), kMorning));
        ASSERT_TRUE(ApplyLightChangeToDocument(list.GetDocumentPath(list.Entries()[1].id), kEvening));
        ASSERT_TRUE(list.Select(0, false).done);
    }

    // Reads through a separate run of the tool. It uses EXPECT rather than ASSERT because the
    // helper has to return a value.
    Json::Value DeviceLight(const Kind& k) const {
        const ToolOutcome read = Sim(std::string("read ") + k.device);
        EXPECT_EQ(read.code, 0) << read.err;
        return ParseJson(read.out)["LightInfo"];
    }
};

TEST_F(CtlProfileSelectTest, SelectingOneProfileThenAnotherLeavesTheDeviceAndTheListWithTheSecond) {
    const Json::Value morning = LightInfo(2, 1, 3, 0, 0, 10, 20, 30);
    const Json::Value evening = LightInfo(4, 3, 1, 1, 1, 200, 100, 50);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.device);
        TwoProfiles(k);
        const std::string device = k.device;
        EXPECT_EQ(Sim("profile " + device + " list").out, "0\tProfile1\t*\n1\tEvening\n");

        // Any case finds the name; the line gives it as listed.
        const ToolOutcome selected = Sim("profile " + device + " select EVENING");
        ASSERT_EQ(selected.code, 0) << selected.err;
        const std::string head = device + "  /sim/";
        EXPECT_EQ(selected.out.compare(0, head.size(), head), 0) << selected.out;
        EXPECT_NE(selected.out.find("\nprofile: Evening\n"), std::string::npos) << selected.out;
        EXPECT_NE(selected.out.find("\nsettings: "), std::string::npos) << selected.out;
        EXPECT_EQ(DeviceLight(k), evening);
        // The current-profile mark has moved to Evening, as read by a fresh process.
        EXPECT_EQ(Sim("profile " + device + " list").out, "0\tProfile1\n1\tEvening\t*\n");

        // The second selection, and a fresh run that reads it.
        const ToolOutcome back = Sim("profile " + device + " select Profile1");
        ASSERT_EQ(back.code, 0) << back.err;
        EXPECT_NE(back.out.find("\nprofile: Profile1\n"), std::string::npos) << back.out;
        EXPECT_EQ(DeviceLight(k), morning);
        EXPECT_EQ(Sim("profile " + device + " list").out, "0\tProfile1\t*\n1\tEvening\n");
    }
    // No run wrote anything under the home folder.
    EXPECT_TRUE(std::filesystem::is_empty(home_));
}

TEST_F(CtlProfileSelectTest, AnotherKindsProfileIsNotSelectedAndTheDeviceKeepsWhatItHeld) {
    const Kind& k = kKinds[0];
    TwoProfiles(k);
    ASSERT_EQ(Sim("profile keyboard select Profile1").code, 0);
    const Json::Value before = DeviceLight(k);
    CDeviceProfileList list;
    list.SetKind(k.kind);
    list.SetPaths(DataFolder(k.folder).string() + "/", DefaultDocumentPath(k.folder));
    list.Init();
    // This profile's document is overwritten with text from other kinds, while Profile1 stays
    // untouched and current.
    const std::string evening = list.GetDocumentPath(list.Entries()[1].id);
    // A mouse's document in the keyboard's folder; the window's load refuses it the same way.
    for (const char* text : {R"({"Device": [{"ReportStages": {"StageActive": 1}}]})",
                             R"({"Device": [{"EQHzValueInfo": [], "LightInfo": {"Light": 1}}]})"}) {
        SCOPED_TRACE(text);
        std::ofstream(evening, std::ios::trunc) << text;
        const ToolOutcome refused = Sim("profile keyboard select Evening");
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.out, "");
        // A refused select prints nothing on stdout, keeps the list's mark on Profile1 and leaves
        // the device's lighting as it was.
        EXPECT_NE(refused.err.find("\"Profile1\" stays current"), std::string::npos) << refused.err;
        EXPECT_EQ(Sim("profile keyboard list").out, "0\tProfile1\t*\n1\tEvening\n");
        EXPECT_EQ(DeviceLight(k), before);
    }
}

TEST_F(CtlProfileSelectTest, BadCommandLinesAreUsageErrorsAndTouchNothing) {
    // Covers too few words, extra words, an unknown verb, an unknown device, and the device and
    // verb given in the wrong order.
    const char* lines[] = {"profile",
                           "profile keyboard",
                           "profile keyboard select",
                           "profile keyboard list extra",
                           "profile keyboard select a b",
                           "profile keyboard rename x",
                           "profile toaster list",
                           "profile list keyboard"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const ToolOutcome outcome = Sim(line);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("usage: "), std::string::npos);
    }
    // A usage error must stop before the keyboard's data folder is ever created.
    EXPECT_FALSE(std::filesystem::exists(state_ / "data" / "keyboard"));
}

TEST_F(CtlProfileSelectTest, FailuresAreDeviceErrorsNamingWhatFailed) {
    struct Case {
        const char* options;
        const char* line;
        const char* says;
    };
    // The third case spells the name in lower case. Since names match in any case, that failure
    // comes from the silent device, not from the name.
    const Case cases[] = {
        {"", "profile keyboard select Nowhere", "keyboard: no profile called \"Nowhere\""},
        {"--sim-fault keyboard:silent", "profile keyboard select Profile1", "keyboard: CMD_"},
        {"--sim-fault mousepad:silent", "profile mousepad select profile1", "mousepad: CMD_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ToolOutcome outcome = Sim(std::string(c.options) + " " + c.line);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    }
    // Runs with the headset left out of the simulation, so even list reports that there is no
    // device.
    const ToolOutcome missing = SimWithout("headset", "profile headset list");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "r88ctl: no device: headset\n");
}

}  // namespace
}  // namespace r88
