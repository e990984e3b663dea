// r88ctl as built, on the real nodes and the real sound card: one smoke
// check per command, on what its output must name.
#include <gtest/gtest.h>
#include <json/json.h>

#include <regex>
#include <sstream>

#include "tests/kernel/kernel_rig.h"

namespace r88::kernel {
namespace {

// Parses text as JSON. A parse error records a test failure that shows the text, but whatever
// value was read is still returned, so the caller goes on checking.
Json::Value ParsedJson(const std::string& text) {
    Json::Value value;
    std::istringstream in(text);
    Json::CharReaderBuilder builder;
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << text;
    return value;
}

// With multiline, ^ and $ match at each line of the command's output, not only at the start and
// end of the whole text.
bool Has(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern, std::regex::multiline));
}

TEST(KernelCtlSmoke, ListNamesTheKeyboardsCommandCollectionAndTheHeadset) {
    KERNEL_CHECK_NEEDS_GUEST();
    const ProgramRun run = RunCtl({"list"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each listed path line must end with its collection's usage page and usage: col04 of the
    // keyboard's interface 1 and interface 3 of the headset.
    EXPECT_TRUE(
        Has(run.out, R"(^/dev/hidraw\d+#vid_320f&pid_502b&mi_01&col04 .*usage_page=ff1c usage=0092$)"))
        << run.out;
    EXPECT_TRUE(Has(run.out, R"(^/dev/hidraw\d+#vid_0d8c&pid_01da&mi_03 .*usage_page=000c usage=0001$)"))
        << run.out;
}

// The guest has no seat, so the uaccess tag gives no ACL: the node stays root's.
TEST(KernelCtlSmoke, ListAsAnotherUserMarksOurNodesNoAccess) {
    KERNEL_CHECK_NEEDS_GUEST();
    const ProgramRun run = RunCtl({"list"}, 30, true);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Has(run.out, R"(#vid_320f&pid_502b&mi_01&col04 .*no-access$)")) << run.out;
    // The device with ids 1209:0001 must not be marked no-access, and stderr must point the user
    // at udev.
    EXPECT_FALSE(Has(run.out, R"(#vid_1209&pid_0001.*no-access$)")) << run.out;
    EXPECT_TRUE(Has(run.err, "udev")) << run.err;
}

TEST(KernelCtlSmoke, InfoReadsTheKeyboardsInformationBlock) {
    KERNEL_CHECK_NEEDS_GUEST();
    const ProgramRun run = RunCtl({"info", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json::Value devices = ParsedJson(run.out);
    // The two devices with an information block: the keyboard and the mouse pad.
    ASSERT_EQ(devices.size(), 2u) << run.out;
    EXPECT_EQ(devices[0]["name"].asString(), "keyboard");
    EXPECT_EQ(devices[1]["name"].asString(), "MousePad");
    // Each device's information block is printed as a string of 68 characters.
    for (const Json::Value& device : devices) EXPECT_EQ(device["info"].asString().size(), 68u) << run.out;
}

TEST(KernelCtlSmoke, ReadGivesTheLightSettingsOfKeyboardAndHeadset) {
    KERNEL_CHECK_NEEDS_GUEST();
    for (const char* device : {"keyboard", "headset"}) {
        SCOPED_TRACE(device);
        const ProgramRun run = RunCtl({"read", device});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(ParsedJson(run.out).isMember("LightInfo")) << run.out;
    }
}

TEST(KernelCtlSmoke, ApplyWritesTheDefaultKeyboardProfile) {
    KERNEL_CHECK_NEEDS_GUEST();
    const ProgramRun run =
        RunCtl({"apply", "keyboard", RigValue("R88_SRC") + "/data/DefaultData/keyboard.Json"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The output must report at least one key slot; a count of 0, or one with a leading zero,
    // fails the pattern.
    EXPECT_TRUE(Has(run.out, R"(^key slots: [1-9]\d*$)")) << run.out;
}

TEST(KernelCtlSmoke, SoundReadsAndSetsTheHeadsetCard) {
    KERNEL_CHECK_NEEDS_GUEST();
    // Mute is set before the read so that Muted can be checked as 1; 23 and 31 are the card's
    // microphone and side-tone maxima.
    const ProgramRun set = RunCtl({"sound", "set", "MuteControl", "1"});
    EXPECT_EQ(set.status, 0) << set.err;
    const ProgramRun read = RunCtl({"sound"});
    ASSERT_EQ(read.status, 0) << read.err;
    const Json::Value values = ParsedJson(read.out);
    EXPECT_EQ(values["Microphone"]["Max"].asInt(), 23) << read.out;
    EXPECT_EQ(values["Microphone"]["Muted"].asInt(), 1) << read.out;
    EXPECT_EQ(values["Monitoring"]["Max"].asInt(), 31) << read.out;
}

}  // namespace
}  // namespace r88::kernel
