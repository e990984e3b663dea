#include "platform/udev_rule.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace r88 {
namespace fs = std::filesystem;

namespace {

// Single quotes keep everything but a single quote, which is closed, escaped and reopened.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

std::string UdevRulePath() {
    const fs::path rule =
        fs::path(ExecutableFolder()) / ".." / "lib" / "udev" / "rules.d" / kUdevRuleFileName;
    std::error_code ec;
    const fs::path canon = fs::weakly_canonical(rule, ec);
    return ec ? rule.lexically_normal().string() : canon.string();
}

std::string UdevRuleInstallCommand(const std::string& rulePath) {
    // /etc/udev/rules.d is read whatever prefix the program was installed with.
    return "sudo install -m 644 " + ShellQuoted(rulePath) +
           " /etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger "
           "--subsystem-match=hidraw";
}

std::string NoAccessAdvice(const std::string& rulePath) {
    return "a VANTIRO device is plugged in, but this user is not allowed to use it.\n"
           "To allow it, run this command in a terminal:\n  " +
           UdevRuleInstallCommand(rulePath) + "\nthen unplug the device and plug it in again.\n";
}

}  // namespace r88
