// The rules of profiles that follow the focused application, kept in the
// application's settings file.
#include "ui/focus_rules_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace r88::ui {
namespace {

class FocusRulesStoreTest : public ::testing::Test {
protected:
    // Replaces the whole file with raw bytes to stand for hand edits; the ASSERT inside this void
    // helper only returns from the helper.
    void Write(const QByteArray& text) {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir dir_;
    // Declared after dir_ so the temporary directory exists when its path is taken; members
    // initialize in declaration order.
    QString path_ = dir_.filePath(QStringLiteral("settings.ini"));
};

TEST_F(FocusRulesStoreTest, RulesComeBackAsSavedBesideTheOtherSettings) {
    {
        // Written in its own scope so this QSettings is destroyed and flushed to disk before the
        // store opens the same file.
        QSettings other(path_, QSettings::IniFormat);
        other.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("2052"));
    }
    CFocusRulesStore store(path_);
    EXPECT_EQ(store.Load(), FocusRuleSettings{});  // off, no rules

    // Values with commas, quotes, backslashes, brackets, a leading '#', non-ASCII text and extra
    // spaces check that INI escaping round-trips each one exactly.
    const FocusRuleSettings saved{true,
                                  {{"firefox", "keyboard", "Gaming"},
                                   {"Steam, Big Picture", "mouse", "a=b; \"quoted\" \\ [x]"},
                                   {"游戏.exe", "headset", "Écoute  2"},
                                   {"#comment", "mousepad", " spaced "}}};
    store.Save(saved);
    // A new store reads from disk, so this checks the file rather than anything cached in store.
    EXPECT_EQ(CFocusRulesStore(path_).Load(), saved);

    // Fewer rules and off: nothing of the longer list stays behind.
    const FocusRuleSettings shorter{false, {{"xterm", "mousepad", "Profile1"}}};
    store.Save(shorter);
    EXPECT_EQ(CFocusRulesStore(path_).Load(), shorter);

    const QSettings kept(path_, QSettings::IniFormat);
    // Rewriting the rule list must leave keys outside its section untouched.
    EXPECT_EQ(kept.value(QStringLiteral("LANGUAGE")).toString(), QStringLiteral("2052"));

    // An unusable rule is never written.
    store.Save({true, {{"", "keyboard", "Gaming"}, {"a", "keyboard", "Gaming"}}});
    EXPECT_EQ(store.Load(), (FocusRuleSettings{true, {{"a", "keyboard", "Gaming"}}}));
}

// Entry 2 names an unknown device, 3 lacks an application, 4 has a 300-character application and 5
// has an unquoted comma, which QSettings INI parsing reads as a string list rather than a string;
// only 1 and 6 load.
TEST_F(FocusRulesStoreTest, HandEditedBrokenEntriesAreSkippedAndTheRestLoads) {
    const QByteArray longName(300, 'x');
    Write("[General]\nLANGUAGE=2052\n\n[FocusProfiles]\nEnabled=1\nRules\\size=7\n"
          "Rules\\1\\Application=firefox\nRules\\1\\Device=keyboard\nRules\\1\\Profile=Gaming\n"
          "Rules\\2\\Application=steam\nRules\\2\\Device=toaster\nRules\\2\\Profile=Gaming\n"
          "Rules\\3\\Device=mouse\nRules\\3\\Profile=Aim\n"
          "Rules\\4\\Application=" + longName + "\nRules\\4\\Device=mouse\nRules\\4\\Profile=Aim\n"
          "Rules\\5\\Application=a, b\nRules\\5\\Device=mouse\nRules\\5\\Profile=Aim\n"
          "Rules\\6\\Application=xterm\nRules\\6\\Device=headset\nRules\\6\\Profile=Quiet\n");
    // Entry 7 is announced but absent.
    const FocusRuleSettings loaded = CFocusRulesStore(path_).Load();
    EXPECT_TRUE(loaded.enabled);
    EXPECT_EQ(loaded.rules,
              (std::vector<FocusRule>{{"firefox", "keyboard", "Gaming"}, {"xterm", "headset", "Quiet"}}));

    // "Enabled=1" above loads as on; each of these other spellings must load as off.
    for (const char* enabled : {"true", "yes", "2", ""}) {
        SCOPED_TRACE(enabled);
        Write(QByteArray("[FocusProfiles]\nEnabled=") + enabled + "\n");
        EXPECT_FALSE(CFocusRulesStore(path_).Load().enabled);
    }
}

TEST_F(FocusRulesStoreTest, AHugeCountCostsNoMoreThanTheLargestList) {
    // The count claims two billion entries while only kMaxFocusRules plus ten exist; loading must
    // not trust the count for its work or size.
    QByteArray text("[FocusProfiles]\nEnabled=1\nRules\\size=2000000000\n");
    for (int i = 1; i <= static_cast<int>(kMaxFocusRules) + 10; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "Rules\\" + n + "\\Application=app" + n + "\nRules\\" + n + "\\Device=keyboard\nRules\\" + n +
                "\\Profile=P\n";
    }
    Write(text);
    const FocusRuleSettings loaded = CFocusRulesStore(path_).Load();
    ASSERT_EQ(loaded.rules.size(), kMaxFocusRules);
    // The last kept rule is number kMaxFocusRules, so the first entries are kept in file order.
    EXPECT_EQ(loaded.rules.back().application, "app" + std::to_string(kMaxFocusRules));

    // Saving more than the largest list keeps the first ones.
    FocusRuleSettings many{true, loaded.rules};
    many.rules.push_back({"extra", "mouse", "P"});
    CFocusRulesStore(path_).Save(many);
    // Save drops rules beyond kMaxFocusRules, so the extra rule never reaches the file.
    EXPECT_EQ(CFocusRulesStore(path_).Load().rules, loaded.rules);
}

}  // namespace
}  // namespace r88::ui
