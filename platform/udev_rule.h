#pragma once
// The udev rule that lets the user logged in at the seat open the supported
// devices' hidraw nodes, and the command that puts it in place. Both the
// window and r88ctl give that command when a supported device is present
// but its node cannot be opened.
#include <string>

namespace r88 {

inline constexpr char kUdevRuleFileName[] = "70-vantiro-r88.rules";

// The rule beside the running program: <bin>/../lib/udev/rules.d/<rule>
// (the installed tree, and the build tree, which is laid out the same way).
std::string UdevRulePath();

// One shell command that installs `rulePath` for udev, reloads the rules and
// lets udev look at the hidraw nodes again; the path is quoted for the shell.
std::string UdevRuleInstallCommand(const std::string& rulePath);

// The advice r88ctl prints: what is wrong, the command, and to replug.
std::string NoAccessAdvice(const std::string& rulePath);

}  // namespace r88
