/*
 * Checks the r88ctl command line by calling RunCtl in process, and once by running the built tool
 * through popen. Devices come from the emulated set (a null backend with --simulate), from a
 * hidraw backend over an empty or fake sysfs tree, or from a bare SimHidBus passed to
 * ShowDeviceInfo. Each test checks the exit status, the exact text or JSON written to out, and
 * what reaches err. Across the tests 0 means success, 1 means a device was missing, unusable or
 * failed, and 2 means the command line was refused. No test depends on another's state; temporary
 * trees are named after the process id.
 */
#include "cli/ctl.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "device/hid_command_set.h"
#include "platform/hidraw_backend.h"
#include "platform/udev_rule.h"
#include "sim/emulated_devices.h"
#include "sim/report_descriptors.h"
#include "sim/sim_bus.h"
#include "tests/platform/fake_sysfs.h"

namespace r88 {
namespace {

TEST(Ctl, SimulatedListShowsEveryEmulatedInterfaceWithItsTags) {
    std::ostringstream out, err;
    // The null backend is enough here because --simulate brings its own emulated devices.
    ASSERT_EQ(RunCtl({"--simulate", "list"}, out, err, nullptr), 0);
    const std::string text = out.str();
    // Each line is the interface path, two spaces, then vid, pid, mi, col, usage_page and usage in
    // hex; col=00 in the headset's line below matches a path that has no col part.
    EXPECT_NE(
        text.find(
            "#vid_320f&pid_502b&mi_01&col04  vid=320f pid=502b mi=01 col=04 usage_page=ff1c usage=0092\n"),
        std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            "#vid_320f&pid_502b&mi_01&col03  vid=320f pid=502b mi=01 col=03 usage_page=000c usage=0001\n"),
        std::string::npos);
    EXPECT_NE(
        text.find(
            "#vid_0c45&pid_6627&mi_01&col04  vid=0c45 pid=6627 mi=01 col=04 usage_page=ff1c usage=0092\n"),
        std::string::npos);
    EXPECT_NE(
        text.find("#vid_0d8c&pid_01da&mi_03  vid=0d8c pid=01da mi=03 col=00 usage_page=000c usage=0001\n"),
        std::string::npos);
    // The mouse by cable and through its receiver: the same interfaces, ids of their own.
    for (const char* mouse : {"#vid_1209&pid_0001&mi_01&col04  vid=1209 pid=0001 mi=01 col=04 usage_page=ff1c",
                              "#vid_1209&pid_0002&mi_01&col04  vid=1209 pid=0002 mi=01 col=04 usage_page=ff1c"})
        EXPECT_NE(text.find(mouse), std::string::npos) << mouse;
    // One line per emulated interface; the JSON list further down expects the same 20 rows.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20);
    EXPECT_TRUE(err.str().empty());
}

TEST(Ctl, ListWithoutDevicesPrintsNothingAndBadArgumentsAreRefused) {
    const auto root =
        std::filesystem::temp_directory_path() / ("r88-ctl-empty-sysfs-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    // The sysfs root is an empty folder, so the backend finds no hidraw node and list succeeds
    // with no output.
    auto empty = std::make_shared<HidrawBackend>(HidrawBackendOptions{root.string(), "/dev"},
                                                 MakeKernelHidrawAccess());
    std::ostringstream out, err;
    EXPECT_EQ(RunCtl({"list"}, out, err, empty), 0);
    EXPECT_TRUE(out.str().empty());
    // An unknown command is a usage error, exit 2, and the usage text goes to err.
    EXPECT_EQ(RunCtl({"frobnicate"}, out, err, empty), 2);
    EXPECT_NE(err.str().find("usage: r88ctl"), std::string::npos);
    std::filesystem::remove_all(root);
}

TEST(Ctl, DumpShowsAnEmulatedMemoryInHex) {
    std::ostringstream out, err;
    ASSERT_EQ(RunCtl({"--simulate", "dump", "keyboard", "info"}, out, err, nullptr), 0);
    // The 34-byte information block is printed 16 bytes to a row, each row starting with its
    // offset in hex, so the last row holds only two bytes.
    EXPECT_EQ(out.str(),
              "0000: 01 00 01 01 07 7e 20 00 00 00 00 00 00 00 00 00\n"
              "0010: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
              "0020: 00 00\n");
    EXPECT_EQ(RunCtl({"--simulate", "dump", "keyboard", "nothing"}, out, err, nullptr), 2);
    // Without --simulate the same dump is a usage error rather than a device failure.
    EXPECT_EQ(RunCtl({"dump", "keyboard", "info"}, out, err, nullptr), 2);  // real devices are not dumped
}

TEST(Ctl, InfoReadsTheBlockOfEveryDeviceThatHasOne) {
    std::ostringstream out, err;
    ASSERT_EQ(RunCtl({"--simulate", "info"}, out, err, nullptr), 0) << err.str();
    const std::string text = out.str();
    const size_t keyboard = text.find("keyboard  /sim/hid");
    const size_t pad = text.find("MousePad  /sim/hid");
    ASSERT_NE(keyboard, std::string::npos) << text;
    ASSERT_NE(pad, std::string::npos) << text;
    // The search starts at the keyboard's heading, so it only matches a block printed after it,
    // under the interface path.
    EXPECT_NE(text.find("#vid_320f&pid_502b&mi_01&col04\n0000: 01 00 01 01 07 7e 20 00", keyboard),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("HD"), std::string::npos);  // the headset has no information block
    // The untraced output carries no trace label; the traced run below prints the label line, then
    // the bytes in groups of four.
    EXPECT_EQ(text.find("命令"), std::string::npos);

    std::ostringstream traced;
    ASSERT_EQ(RunCtl({"--simulate", "--trace", "info"}, traced, err, nullptr), 0);
    EXPECT_NE(traced.str().find("命令\n04 01 00 01   00 00 00 00   00 00 00 00   00 00 00 00  "),
              std::string::npos)
        << traced.str();
    EXPECT_NE(traced.str().find("返回\n04 "), std::string::npos);
}

TEST(Ctl, InfoSaysWhatWentWrong) {
    auto bus = std::make_shared<sim::SimHidBus>();
    std::ostringstream out, err;
    // A bus with nothing plugged in is a runtime failure, exit 1, not a usage error.
    EXPECT_EQ(ShowDeviceInfo(*bus, false, out, err), 1);
    EXPECT_NE(err.str().find("no supported device found"), std::string::npos);

    auto keyboard = sim::MakeEmulatedKeyboard();
    // The armed status 0xFF on the info command shows up in the message as result -102.
    keyboard->Faults().Arm({.kind = sim::FaultKind::kStatus, .command = kCmdReadInfo, .status = 0xFF});
    bus->Plug(keyboard);
    EXPECT_EQ(ShowDeviceInfo(*bus, false, out, err), 1);
    EXPECT_NE(err.str().find("keyboard: no information block (result -102)"), std::string::npos) << err.str();
}

TEST(Ctl, SimulatedFaultsAndLatencyComeFromTheCommandLine) {
    std::ostringstream out, err;
    // The mouse pad leaves the bus on its first command; the keyboard, on
    // frames 20 ms apart, still answers.
    EXPECT_EQ(RunCtl({"--simulate", "--sim-latency", "20", "--sim-fault", "mousepad:unplug", "info"}, out,
                     err, nullptr),
              1);
    const std::string text = out.str();
    EXPECT_NE(text.find("#vid_320f&pid_502b&mi_01&col04\n0000: 01 00 01 01 07 7e 20 00"), std::string::npos)
        << text;
    // The keyboard's block and the mouse's (by cable and through its receiver); none of the pad.
    size_t blocks = 0;
    // Every hex dump begins at offset 0000:, so counting that marker counts the blocks; searching
    // again from at + 1 moves past the match.
    for (size_t at = text.find("0000:"); at != std::string::npos; at = text.find("0000:", at + 1)) ++blocks;
    // Three blocks: the keyboard's and the mouse's two, while the unplugged pad gives none and is
    // named in err.
    EXPECT_EQ(blocks, 3u) << text;
    EXPECT_NE(err.str().find("MousePad"), std::string::npos) << err.str();

    const std::vector<std::string> refused[] = {
        {"--simulate", "--sim-fault", "keyboard:explode", "info"},
        {"--simulate", "--sim-fault", "toaster:silent", "info"},
        {"--simulate", "--sim-fault", "keyboard:late=soon", "info"},
        {"--simulate", "--sim-latency", "fast", "info"},
        {"--simulate", "info", "--sim-latency"},
    };
    for (const std::vector<std::string>& args : refused) {
        std::ostringstream quiet, said;
        EXPECT_EQ(RunCtl(args, quiet, said, nullptr), 2) << args[2];
        const std::string line = said.str();
        // rfind with position 0 tests for a prefix: every refused --sim- option is reported by a
        // message starting with its own name.
        EXPECT_EQ(line.rfind("r88ctl: --sim-", 0), 0u) << line;
        // The refusal is one line, with no usage text after it.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
    // Emulated devices only.
    std::ostringstream quiet, said;
    // Fault options without --simulate are refused with the general usage text.
    EXPECT_EQ(RunCtl({"--sim-fault", "keyboard:silent", "info"}, quiet, said, nullptr), 2);
    EXPECT_NE(said.str().find("usage: r88ctl"), std::string::npos);

    std::ostringstream help;
    ASSERT_EQ(RunCtl({"--help"}, help, err, nullptr), 0);
    EXPECT_NE(help.str().find("--sim-latency MS"), std::string::npos);
    EXPECT_NE(help.str().find("--sim-fault KIND:FAULT[=VALUE][,...]"), std::string::npos);
}

TEST(Ctl, TheToolListsTheEmulatedBusFromOutside) {
    // The tool path comes from the build; pclose gives the tool's exit status, which must be 0.
    FILE* pipe = popen(R88CTL_PATH " --simulate list", "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_NE(text.find("#vid_320f&pid_502b&mi_01&col04"), std::string::npos) << text;
}

TEST(Ctl, RenderPrintsTheBytesOfEachFrame) {
    std::ostringstream out, err;
    // Static red at brightness 0: 255 × 30 / 256 = 29 on each of the mouse's six LEDs.
    ASSERT_EQ(RunCtl({"render", "mouse", "--frames", "2", "--effect", "4", "--brightness", "0", "--colour",
                      "255,0,0"},
                     out, err, nullptr),
              0)
        << err.str();
    // 0x1d is 29; each LED takes three bytes, red then two zeros, so six LEDs give 18 bytes per
    // frame line.
    const std::string red = "1d 00 00 1d 00 00 1d 00 00 1d 00 00 1d 00 00 1d 00 00\n";
    EXPECT_EQ(out.str(), red + red);

    // A flash that has not come on yet sends zeros, whatever the colour.
    std::ostringstream dark;
    ASSERT_EQ(RunCtl({"render", "mousepad", "--frames", "1", "--effect", "4", "--colour", "9,9,9"}, dark, err,
                     nullptr),
              0);
    std::string zeros;
    // Forty-five zero bytes joined by single spaces, with no trailing space.
    for (int i = 0; i < 45; ++i) zeros += i == 0 ? "00" : " 00";
    EXPECT_EQ(dark.str(), zeros + "\n");

    // Unset options from the factory profile; the headset prints its twelve reports; deterministic.
    std::ostringstream first, second;
    ASSERT_EQ(RunCtl({"render", "headset", "--frames", "3"}, first, err, nullptr), 0);
    ASSERT_EQ(RunCtl({"render", "headset", "--frames", "3"}, second, err, nullptr), 0);
    EXPECT_EQ(first.str(), second.str());
    const std::string line = first.str().substr(0, first.str().find('\n'));
    size_t parts = 1;
    for (size_t at = line.find(" | "); at != std::string::npos; at = line.find(" | ", at + 1)) ++parts;
    EXPECT_EQ(parts, 12u);
    // Each report prints 17 bytes in 17 × 3 − 1 = 50 characters and the 11 " | " separators add
    // 33, giving 12 × 50 + 33 = 633.
    EXPECT_EQ(line.size(), 12 * (17 * 3 - 1) + 11 * 3);
}

TEST(Ctl, RenderKeyboardStartsAfterTheEffectChangeAndTakesKeyEvents) {
    // Effect 10 in white at full brightness: LED 0 starts from hue 33, so frame 1 shows
    // spectrum entry 34 = (220, 255, 0) scaled by 255 / 256.
    std::ostringstream out, err;
    ASSERT_EQ(RunCtl({"render", "keyboard", "--frames", "1", "--effect", "10", "--brightness", "4"}, out, err,
                     nullptr),
              0)
        << err.str();
    const std::string line = out.str();
    // 126 LEDs × 3 bytes × 3 characters ("xx" plus a space or the final newline) = 1134.
    EXPECT_EQ(line.size(), 126 * 3 * 3);  // 378 bytes, space-separated, one newline
    // 220 × 255 / 256 = 219 (0xdb) and 255 × 255 / 256 = 254 (0xfe), truncated, with blue 0.
    EXPECT_EQ(line.substr(0, 8), "db fe 00");

    // Effect 6 in one colour: LED 5 is dark until pressed before frame 2, full while held,
    // and fades by 5 a frame from its release before frame 4.
    std::ostringstream keys;
    ASSERT_EQ(RunCtl({"render", "keyboard", "--frames", "5", "--effect", "6", "--multicolour", "0",
                      "--colour", "255,255,255", "--brightness", "4", "--key", "up:5@4", "--key", "down:5@2"},
                     keys, err, nullptr),
              0)
        << err.str();
    std::vector<std::string> led5;
    std::istringstream lines(keys.str());
    // Every LED takes nine characters, so LED 5 starts at column 45; its first two characters are
    // its red byte.
    for (std::string l; std::getline(lines, l);) led5.push_back(l.substr(5 * 9, 2));
    // Level 255 → alpha 254 → 255 × 254 / 256 = 253; 250 → 249 → 248; 245 → 244 → 243.
    EXPECT_EQ(led5, (std::vector<std::string>{"00", "fd", "fd", "f8", "f3"}));

    // The random draws start from one seed: the sparkle repeats run by run.
    std::ostringstream a, b;
    ASSERT_EQ(RunCtl({"render", "keyboard", "--frames", "4", "--effect", "9"}, a, err, nullptr), 0);
    ASSERT_EQ(RunCtl({"render", "keyboard", "--frames", "4", "--effect", "9"}, b, err, nullptr), 0);
    EXPECT_EQ(a.str(), b.str());
    // At least one byte is not zero, so the equality above does not just compare two dark outputs.
    EXPECT_NE(a.str().find_first_not_of("0 \n"), std::string::npos);
}

TEST(Ctl, RenderRefusesBadArgumentsAndSequences) {
    const std::vector<std::vector<std::string>> bad = {
        {"render"},
        {"render", "keyboard", "--frames", "1", "--effect", "18"},  // a user light sequence
        {"render", "keyboard", "--frames", "1", "--key", "down:126@1"},
        {"render", "keyboard", "--frames", "1", "--key", "down:5@0"},
        {"render", "keyboard", "--frames", "1", "--key", "press:5@1"},
        {"render", "keyboard", "--frames", "1", "--key", "down:5"},
        {"render", "mouse", "--frames", "1", "--key", "down:5@1"},
        {"render", "mouse"},
        {"render", "mouse", "--frames", "0"},
        {"render", "mouse", "--frames", "1", "--brightness", "5"},
        {"render", "mouse", "--frames", "1", "--direction", "2"},
        {"render", "mouse", "--frames", "1", "--colour", "1,2"},
        {"render", "mouse", "--frames", "1", "--colour", "1,2,256"},
        {"render", "mouse", "--frames", "1", "--speed"},
        {"render", "mouse", "--frames", "1", "--shade", "1"},
        {"render", "mouse", "--frames", "1", "--effect", "9"},  // a user light sequence
        {"render", "headset", "--frames", "1", "--effect", "5"},
    };
    // Every refusal is exit 2, names the render usage in err and writes no frame to out.
    for (const auto& args : bad) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCtl(args, out, err, nullptr), 2) << args.back();
        EXPECT_NE(err.str().find("r88ctl render"), std::string::npos);
        EXPECT_TRUE(out.str().empty());
    }
}

// A supported device whose node this user may not open is never passed over
// in silence: marked, exit 1, and the command that gives access; another
// maker's device without access is no concern of ours.
TEST(Ctl, ListMarksSupportedInterfacesWithoutAccessAndSaysHowToGetIt) {
    // The fake tree holds one supported keyboard node and one node of another vendor.
    test::FakeSysfs sysfs("r88-ctl-denied-sysfs");
    sysfs.AddNode(3, 0x320F, 0x502B, 1, sim::GamingInterfaceDescriptor());  // keyboard
    sysfs.AddNode(8, 0x046D, 0xC52B, 0, sim::BootMouseDescriptor());        // not ours
    const auto backend = sysfs.DeniedBackend();

    std::ostringstream out, err;
    // A supported node that cannot be opened makes list fail with exit 1, while every row is still
    // printed.
    EXPECT_EQ(RunCtl({"list"}, out, err, backend), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("/dev/hidraw3#vid_320f&pid_502b&mi_01&col04  vid=320f pid=502b mi=01 col=04 "
                        "usage_page=ff1c usage=0092  no-access\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("vid=046d pid=c52b mi=00 col=00 usage_page=0001 usage=0002\n"), std::string::npos)
        << text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.ends_with("  no-access"), line.find("vid=320f") != std::string::npos) << line;
    // err carries the command that installs the udev rule, and tells the user to plug the device
    // in again.
    EXPECT_NE(err.str().find(UdevRuleInstallCommand(UdevRulePath())), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("plug it in again"), std::string::npos);

    std::ostringstream json, jsonErr;
    EXPECT_EQ(RunCtl({"list", "--json"}, json, jsonErr, backend), 1);
    Json::Value rows;
    ASSERT_TRUE(Json::Reader().parse(json.str(), rows)) << json.str();
    // The JSON rows match the text lines one for one.
    ASSERT_EQ(rows.size(), static_cast<Json::ArrayIndex>(std::count(text.begin(), text.end(), '\n')));
    for (const Json::Value& row : rows) {
        const bool ours = row["vendorId"].asInt() == 0x320F;
        EXPECT_EQ(row["supported"].asBool(), ours) << row;
        EXPECT_EQ(row["access"].asBool(), !ours) << row;
    }
    // The text and JSON forms report the missing access identically on err.
    EXPECT_EQ(jsonErr.str(), err.str());

    // info finds the keyboard unusable rather than absent.
    std::ostringstream info, infoErr;
    // info fails with that same message instead of reporting that no device was found.
    EXPECT_EQ(RunCtl({"info"}, info, infoErr, backend), 1);
    EXPECT_EQ(infoErr.str(), err.str());
}

TEST(Ctl, JsonListsAndInfosTheEmulatedDevices) {
    std::ostringstream out, err;
    ASSERT_EQ(RunCtl({"--simulate", "list", "--json"}, out, err, nullptr), 0) << err.str();
    Json::Value rows;
    ASSERT_TRUE(Json::Reader().parse(out.str(), rows)) << out.str();
    ASSERT_EQ(rows.size(), 20u);
    const Json::Value& first = rows[0];
    EXPECT_NE(first["path"].asString().find("#vid_"), std::string::npos);
    // Numeric fields come out as JSON integers, not hex strings.
    for (const char* key : {"vendorId", "productId", "interface", "collection", "usagePage", "usage"})
        EXPECT_TRUE(first[key].isIntegral()) << key;
    for (const Json::Value& row : rows) EXPECT_TRUE(row["access"].asBool()) << row;

    std::ostringstream info;
    ASSERT_EQ(RunCtl({"--simulate", "--trace", "info", "--json"}, info, err, nullptr), 0) << err.str();
    Json::Value devices;
    // With --trace the JSON output still parses, so no traced packet line is mixed into it.
    ASSERT_TRUE(Json::Reader().parse(info.str(), devices)) << info.str();  // no packet lines in it
    // Four devices, since the headset has no information block.
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0]["name"].asString(), "keyboard");
    EXPECT_EQ(devices[0]["info"].asString().substr(0, 16), "01000101077e2000");
    // The mouse by cable, the pad, then the mouse through its receiver (table order).
    EXPECT_EQ(devices[1]["name"].asString(), "mouse");
    EXPECT_EQ(devices[2]["name"].asString(), "MousePad");
    EXPECT_EQ(devices[3]["name"].asString(), "mouse");
    // The mouse gives the same block by cable and through its receiver; only its path differs.
    EXPECT_EQ(devices[3]["info"], devices[1]["info"]);
    EXPECT_NE(devices[3]["path"].asString().find("pid_0002"), std::string::npos);
}

// Every command has its own help (exit 0); a bad command line is 2.
TEST(Ctl, EveryCommandHasItsHelpAndUsageErrorsAreTwo) {
    // Each command's help exits 0, starts with the usage line, shows that command's own line and
    // the exit statuses, and leaves out dump unless it is dump's own help.
    for (const char* command : {"list", "info", "apply", "read", "dump", "macro", "render"}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCtl({command, "--help"}, out, err, nullptr), 0) << command;
        const std::string text = out.str();
        EXPECT_EQ(text.rfind("usage: r88ctl ", 0), 0u) << text;
        EXPECT_NE(text.find(std::string("\n  ") + command + " "), std::string::npos) << text;
        EXPECT_NE(text.find("exit status"), std::string::npos);
        if (std::string(command) != "dump") {
            EXPECT_EQ(text.find("  dump "), std::string::npos) << text;
        }
        EXPECT_TRUE(err.str().empty());
    }
    // No command, a command without its device or file, an unknown device, --json where the
    // command does not take it, and --sim-state without --simulate are all usage errors.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"read"},
        {"read", "toaster"},
        {"apply", "keyboard"},
        {"read", "keyboard", "--json"},
        {"render", "mouse", "--frames", "1", "--json"},
        {"--sim-state", "/tmp", "list"},
    };
    for (const auto& args : bad) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCtl(args, out, err, nullptr), 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(err.str().find("usage: r88ctl"), std::string::npos);
    }
}

}  // namespace
}  // namespace r88
