#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "profile/focus_rules.h"

namespace r88 {
namespace {

TEST(FocusRulesTest, ARuleIsUsableOnlyWithinItsBounds) {
    const std::string longest(kMaxFocusTextBytes, 'a');
    const struct {
        FocusRule rule;
        bool valid;
    } cases[] = {
        {{"firefox", "keyboard", "Gaming"}, true},
        {{"Steam", "headset", "Profile1"}, true},
        {{longest, "mousepad", longest}, true},
        {{"firefox", "mouse", "Ähnlich ΣΟΦΙΑ 游戏"}, true},
        {{"", "keyboard", "Gaming"}, false},
        {{"firefox", "keyboard", ""}, false},
        {{longest + "a", "keyboard", "Gaming"}, false},
        {{"firefox", "keyboard", longest + "a"}, false},
        {{"fire\nfox", "keyboard", "Gaming"}, false},
        {{"firefox", "keyboard", "Gam\x7fing"}, false},
        {{"firefox", "Keyboard", "Gaming"}, false},  // kinds are spelt as r88ctl spells them
        {{"firefox", "receiver", "Gaming"}, false},
        {{"firefox", "", "Gaming"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule.application + " / " + c.rule.deviceKind + " / " + c.rule.profile);
        EXPECT_EQ(ValidFocusRule(c.rule), c.valid);
    }
    EXPECT_TRUE(ValidApplicationName(""));  // no window has the focus
    EXPECT_TRUE(ValidApplicationName(longest));
    EXPECT_FALSE(ValidApplicationName(longest + "a"));
    EXPECT_FALSE(ValidApplicationName(std::string("a\0b", 3)));
}

TEST(FocusRulesTest, TheFirstRuleOfTheKindNamingAnyOfTheApplicationsNamesMatches) {
    const std::vector<FocusRule> rules = {
        {"Navigator", "keyboard", "Browse"},  // a window instance
        {"firefox", "keyboard", "Other"},     // shadowed by the first for the keyboard
        {"FIREFOX", "mouse", "Aim"},
        {"ÄRGER", "headset", "Loud"},
    };
    const struct {
        std::vector<std::string> names;
        const char* kind;
        const char* profile;  // nullptr: no rule
    } cases[] = {
        {{"navigator", "Firefox", "firefox-bin"}, "keyboard", "Browse"},
        {{"firefox"}, "keyboard", "Other"},
        {{"xterm", "XTerm", "firefox"}, "mouse", "Aim"},  // the program name
        {{"ärger"}, "headset", "Loud"},                   // case folded beyond ASCII
        {{"firefox"}, "mousepad", nullptr},
        {{"fire"}, "mouse", nullptr},  // whole names only
        {{""}, "keyboard", nullptr},
        {{}, "keyboard", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + (c.names.empty() ? "" : c.names.back()));
        const FocusRule* rule = MatchFocusRule(rules, FocusedApplication{c.names}, c.kind);
        if (c.profile == nullptr) {
            EXPECT_EQ(rule, nullptr);
        } else {
            ASSERT_NE(rule, nullptr);
            EXPECT_EQ(rule->profile, c.profile);
        }
    }
}

// Devices whose current profile follows the planner's switches, and a hand
// that picks profiles between focus changes.
class FocusPlannerTest : public ::testing::Test {
protected:
    void Connect(const std::string& kind, std::vector<std::string> names, int current) {
        devices_[kind] = DeviceProfiles{std::move(names), current};
    }
    // Plans for the focus and makes the selections; returns them.
    std::vector<FocusSwitch> Focus(std::vector<std::string> names) {
        const std::vector<FocusSwitch> switches = planner_.Plan(rules_, FocusedApplication{std::move(names)},
                                                                [this](std::string_view kind) {
                                                                    const auto d = devices_.find(std::string(kind));
                                                                    return d == devices_.end()
                                                                               ? std::optional<DeviceProfiles>()
                                                                               : std::optional(d->second);
                                                                });
        for (const FocusSwitch& s : switches) devices_[s.deviceKind].current = s.index;
        return switches;
    }
    std::string Current(const std::string& kind) { return devices_[kind].CurrentName(); }

    std::vector<FocusRule> rules_ = {
        {"game", "keyboard", "Gaming"},
        {"game", "mouse", "Aim"},
        {"editor", "keyboard", "typing"},  // spelt in another case than the profile
        {"viewer", "keyboard", "Gone"},    // a profile the keyboard does not have
    };
    std::map<std::string, DeviceProfiles> devices_;
    CFocusProfilePlanner planner_;
};

TEST_F(FocusPlannerTest, RulesSelectAndTheProfileBeforeTheFirstMatchIsPutBack) {
    Connect("keyboard", {"Default", "Gaming", "Typing"}, 0);
    Connect("mouse", {"Office", "Aim"}, 0);
    Connect("headset", {"Music"}, 0);
    const struct {
        std::vector<std::string> focus;
        std::vector<FocusSwitch> switches;
        const char* keyboard;
        const char* mouse;
        const char* putBack;  // the keyboard's
    } steps[] = {
        {{"terminal"}, {}, "Default", "Office", ""},
        {{"game"}, {{"keyboard", 1, "Gaming"}, {"mouse", 1, "Aim"}}, "Gaming", "Aim", "Default"},
        // From one rule to another: the profile before the first match stays the one to put back.
        {{"editor"}, {{"keyboard", 2, "Typing"}, {"mouse", 0, "Office"}}, "Typing", "Office", "Default"},
        // A rule whose profile is missing changes nothing.
        {{"viewer"}, {}, "Typing", "Office", "Default"},
        {{"terminal"}, {{"keyboard", 0, "Default"}}, "Default", "Office", ""},
        // The second use: the same again.
        {{"game"}, {{"keyboard", 1, "Gaming"}, {"mouse", 1, "Aim"}}, "Gaming", "Aim", "Default"},
        {{}, {{"keyboard", 0, "Default"}, {"mouse", 0, "Office"}}, "Default", "Office", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.focus.empty() ? std::string("(none)") : step.focus.front());
        EXPECT_EQ(Focus(step.focus), step.switches);
        EXPECT_EQ(Current("keyboard"), step.keyboard);
        EXPECT_EQ(Current("mouse"), step.mouse);
        EXPECT_EQ(Current("headset"), "Music");
        EXPECT_EQ(planner_.PutBack("keyboard"), step.putBack);
    }
}

TEST_F(FocusPlannerTest, AProfilePickedByHandWhileARuleHoldsStands) {
    Connect("keyboard", {"Default", "Gaming", "Typing"}, 0);
    Focus({"game"});
    ASSERT_EQ(Current("keyboard"), "Gaming");
    devices_["keyboard"].current = 2;  // the user picks "Typing"
    // Leaving the game puts nothing back over the user's choice.
    EXPECT_TRUE(Focus({"terminal"}).empty());
    EXPECT_EQ(Current("keyboard"), "Typing");
    // The next match starts over from the user's choice.
    EXPECT_EQ(Focus({"game"}), (std::vector<FocusSwitch>{{"keyboard", 1, "Gaming"}}));
    EXPECT_EQ(Focus({"terminal"}), (std::vector<FocusSwitch>{{"keyboard", 2, "Typing"}}));
}

TEST_F(FocusPlannerTest, ADeviceThatWentAwayOrLostItsProfilesGetsNothingPutBack) {
    Connect("keyboard", {"Default", "Gaming"}, 0);
    Focus({"game"});
    devices_.erase("keyboard");
    EXPECT_TRUE(Focus({"game"}).empty());
    // Back, on its own profile: nothing of the earlier match is remembered.
    Connect("keyboard", {"Default", "Gaming"}, 1);
    EXPECT_TRUE(Focus({"terminal"}).empty());
    EXPECT_EQ(Current("keyboard"), "Gaming");

    // The profile to put back was deleted meanwhile: the rule's stays.
    Connect("keyboard", {"Default", "Gaming"}, 0);
    Focus({"game"});
    devices_["keyboard"] = DeviceProfiles{{"Gaming"}, 0};
    EXPECT_TRUE(Focus({"terminal"}).empty());
    EXPECT_EQ(Current("keyboard"), "Gaming");
    EXPECT_EQ(planner_.PutBack("keyboard"), "");

    // Switched off: the profiles stay as the rules left them.
    Connect("keyboard", {"Default", "Gaming"}, 0);
    Focus({"game"});
    planner_.Forget();
    EXPECT_TRUE(Focus({"terminal"}).empty());
    EXPECT_EQ(Current("keyboard"), "Gaming");
}

}  // namespace
}  // namespace r88
