/*
 * Checks focus rules and plans which profile each device kind should switch to as the focus moves
 * between applications. Plan visits kFocusDeviceKinds in order and asks the lookup for each kind's
 * device. It picks the first rule naming any of the focused application's names and records in
 * held_ the profile to restore later. Because held_ persists between calls, one planner must be
 * kept across focus changes for put-back to work. PutBack only reads held_.
 */
#include "profile/focus_rules.h"

#include <algorithm>

#include "profile/device_profile_list.h"
#include "profile/text_case.h"

namespace r88 {

namespace {

// Bytes below 0x20 and 0x7F count as control characters. The cast to unsigned char makes bytes of
// 0x80 and above, as in UTF-8 text, compare as large values rather than negative ones, so they
// pass.
bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Rule text must be non-empty, unlike a reported application name, where "" means nothing has the
// focus.
bool ValidRuleText(std::string_view text) {
    return !text.empty() && ValidApplicationName(text);
}

}  // namespace

bool IsFocusDeviceKind(std::string_view kind) {
    return std::find(kFocusDeviceKinds.begin(), kFocusDeviceKinds.end(), kind) != kFocusDeviceKinds.end();
}

bool ValidApplicationName(std::string_view name) {
    return name.size() <= kMaxFocusTextBytes && !HasControlCharacter(name);
}

bool ValidFocusRule(const FocusRule& rule) {
    return ValidRuleText(rule.application) && ValidRuleText(rule.profile) && IsFocusDeviceKind(rule.deviceKind);
}

const FocusRule* MatchFocusRule(const std::vector<FocusRule>& rules, const FocusedApplication& focused,
                                std::string_view kind) {
    for (const FocusRule& rule : rules) {
        // The kind is compared exactly and case-sensitively; only the application name ignores
        // case.
        if (rule.deviceKind != kind) continue;
        // Empty reported names are skipped, so no rule is matched by them.
        for (const std::string& name : focused.names)
            if (!name.empty() && SameNameIgnoringCase(rule.application, name)) return &rule;
    }
    return nullptr;
}

std::string DeviceProfiles::CurrentName() const {
    // A current of -1, or an index past the end of the list, gives "".
    if (current < 0 || static_cast<std::size_t>(current) >= names.size()) return {};
    return names[static_cast<std::size_t>(current)];
}

std::string CFocusProfilePlanner::PutBack(std::string_view kind) const {
    const auto held = held_.find(kind);
    return held == held_.end() ? std::string() : held->second.putBack;
}

std::vector<FocusSwitch> CFocusProfilePlanner::Plan(const std::vector<FocusRule>& rules,
                                                    const FocusedApplication& focused,
                                                    const DeviceLookup& devices) {
    std::vector<FocusSwitch> switches;
    for (const std::string_view kind : kFocusDeviceKinds) {
        const std::optional<DeviceProfiles> device = devices(kind);
        auto held = held_.find(kind);
        if (!device) {
            // Gone: what it held before is no longer ours to put back.
            if (held != held_.end()) held_.erase(held);
            continue;
        }
        const std::string current = device->CurrentName();
        // The user chose another profile while a rule held the device: the
        // choice stands, nothing is put back over it.
        if (held != held_.end() && !SameNameIgnoringCase(current, held->second.applied)) {
            held_.erase(held);
            held = held_.end();
        }
        auto select = [&](int index) {
            // A missing profile (negative index) and the profile already current plan no switch.
            if (index < 0 || index == device->current) return;
            switches.push_back({std::string(kind), index, device->names[static_cast<std::size_t>(index)]});
        };
        if (const FocusRule* rule = MatchFocusRule(rules, focused, kind)) {
            const int index = IndexOfProfileName(device->names, rule->profile);
            // held_ is left as it was, so an earlier put-back still applies when the focus later
            // moves to an unnamed application.
            if (index < 0) continue;  // the device has no such profile (any more)
            const std::string& name = device->names[static_cast<std::size_t>(index)];
            // Only the first match records the put-back; later matches update just applied.
            // Example: current "Default", app A's rule gives "Games", so held is {Default, Games}.
            // App B's rule then gives "Work", so held is {Default, Work}. An unnamed app next
            // selects "Default".
            if (held == held_.end())
                held_.emplace(std::string(kind), Held{current, name});
            else
                held->second.applied = name;
            select(index);
        } else if (held != held_.end()) {
            // The name is copied before the erase invalidates the iterator. If the profile has
            // since left the list, the index is negative and select plans nothing.
            const std::string putBack = held->second.putBack;
            held_.erase(held);
            select(IndexOfProfileName(device->names, putBack));
        }
    }
    return switches;
}

}  // namespace r88
