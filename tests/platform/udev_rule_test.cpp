#include "platform/udev_rule.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace r88 {
namespace {

// The command is pasted into a shell: whatever the install folder is called,
// the path stays one word.
TEST(UdevRule, TheCommandQuotesThePathForTheShell) {
    const struct {
        const char* path;
        const char* quoted;
    } cases[] = {
        {"/usr/lib/udev/rules.d/70-vantiro-r88.rules", "'/usr/lib/udev/rules.d/70-vantiro-r88.rules'"},
        {"/opt/my tools/70-vantiro-r88.rules", "'/opt/my tools/70-vantiro-r88.rules'"},
        {"/home/o'neil/$(x)/r.rules", "'/home/o'\\''neil/$(x)/r.rules'"},
    };
    for (const auto& c : cases) {
        const std::string command = UdevRuleInstallCommand(c.path);
        EXPECT_EQ(command, std::string("sudo install -m 644 ") + c.quoted +
                               " /etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger "
                               "--subsystem-match=hidraw");
    }
}

// The build tree carries the rule where the installed tree has it.
TEST(UdevRule, TheRuleIsFoundBesideTheProgram) {
    const std::string path = UdevRulePath();
    EXPECT_TRUE(path.ends_with("/70-vantiro-r88.rules")) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(R88_BINARY_DIR "/lib/udev/rules.d/70-vantiro-r88.rules"));
}

}  // namespace
}  // namespace r88
