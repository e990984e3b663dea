#pragma once
// Profiles that follow the focused application: rules "when APPLICATION has
// the focus, select PROFILE on DEVICE", and the planner that turns a focus
// change into the profile selections to make, per device kind.
//
// APPLICATION is a window's class (WM_CLASS instance or class) or a program
// name, compared without regard to case. DEVICE is a kind as r88ctl names it.
// PROFILE is matched as the profile list matches names (IndexOfProfileName).
//
// The profile current before the first matching focus is put back when the
// focus moves to an application no rule names. A profile the user picks by
// hand while a rule holds is the user's: that rule's put-back is dropped and
// the rules act again at the next focus change.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace r88 {

// Bounds of what a rule or a focus report may hold: a hand-edited settings
// file or a hostile caller costs nothing beyond them.
inline constexpr std::size_t kMaxFocusRules = 64;
inline constexpr std::size_t kMaxFocusTextBytes = 256;

// The device kinds a rule may name, in the order the settings window lists them.
inline constexpr std::array<std::string_view, 4> kFocusDeviceKinds = {"keyboard", "mouse", "mousepad",
                                                                       "headset"};
bool IsFocusDeviceKind(std::string_view kind);

struct FocusRule {
    std::string application;
    std::string deviceKind;
    std::string profile;
    bool operator==(const FocusRule&) const = default;
};

// A rule is usable when its application and profile are non-empty, at most
// kMaxFocusTextBytes long, free of control characters, and its kind is one
// of kFocusDeviceKinds.
bool ValidFocusRule(const FocusRule& rule);

// A name an application may be reported by: at most kMaxFocusTextBytes and
// free of control characters ("" is valid: no window has the focus).
bool ValidApplicationName(std::string_view name);

// The whole feature as kept in the settings file.
struct FocusRuleSettings {
    bool enabled = false;
    std::vector<FocusRule> rules;
    bool operator==(const FocusRuleSettings&) const = default;
};

// The application that has the focus, by every name it is known by (window
// instance, window class, program name); no names: nothing has the focus.
struct FocusedApplication {
    std::vector<std::string> names;
    bool operator==(const FocusedApplication&) const = default;
};

// The first rule for `kind` whose application is one of the focused
// application's names; nullptr when none is.
const FocusRule* MatchFocusRule(const std::vector<FocusRule>& rules, const FocusedApplication& focused,
                                std::string_view kind);

// One connected device's profiles as the planner sees them.
struct DeviceProfiles {
    std::vector<std::string> names;
    int current = -1;
    std::string CurrentName() const;
};

// A profile to select on the first connected device of a kind.
struct FocusSwitch {
    std::string deviceKind;
    int index = -1;  // in the device's profile list at the time of planning
    std::string profile;
    bool operator==(const FocusSwitch&) const = default;
};

class CFocusProfilePlanner {
public:
    // The device of a kind now, or nothing when none of that kind is connected.
    using DeviceLookup = std::function<std::optional<DeviceProfiles>(std::string_view kind)>;

    // The selections that make the devices follow `focused` under `rules`.
    // A rule that names a profile the device does not have selects nothing.
    std::vector<FocusSwitch> Plan(const std::vector<FocusRule>& rules, const FocusedApplication& focused,
                                  const DeviceLookup& devices);

    // Forgets every put-back (the feature was switched off): the profiles
    // stay as they are.
    void Forget() { held_.clear(); }
    // The profile to put back on a kind, "" when no rule holds it.
    std::string PutBack(std::string_view kind) const;

private:
    struct Held {
        std::string putBack;  // current before the first match
        std::string applied;  // what the rules last selected
    };
    std::map<std::string, Held, std::less<>> held_;
};

}  // namespace r88
