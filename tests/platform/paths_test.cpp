/*
 * Tests the path helpers: which file names may be joined to a folder, how the data and
 * configuration folders follow XDG_DATA_HOME, XDG_CONFIG_HOME and HOME, how a demo root replaces
 * and then restores the user data root, and that folder creation is recursive and can be repeated.
 * The folder tests change the process environment with setenv and unsetenv, and the helpers'
 * results must follow each change within one run.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace r88 {
namespace {

TEST(PlainFileName, AcceptsOnlyNamesThatStayInTheirFolder) {
    struct Case {
        const char* name;
        bool plain;
    };
    // "..x" is accepted: only "." and ".." as whole names are refused, not names that start with
    // dots.
    const Case cases[] = {
        {"2024_05_01_13_45_12_345", true},
        {"Profile 1.Json", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {"..x", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
    // The length keeps the zero byte inside the name, and such a name must be refused.
    EXPECT_FALSE(IsPlainFileName(std::string("a\0b", 3)));
}

TEST(Folders, FollowTheXdgVariablesAndEndWithSlash) {
    setenv("XDG_DATA_HOME", "/tmp/r88-xdg-data", 1);
    // The trailing slash in XDG_CONFIG_HOME is not doubled in the result.
    setenv("XDG_CONFIG_HOME", "/tmp/r88-xdg-config/", 1);
    EXPECT_EQ(LocalAppDataFolder(), "/tmp/r88-xdg-data/");
    EXPECT_EQ(UserConfigFolder(), "/tmp/r88-xdg-config/");
    unsetenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME unset, the data folder falls back to HOME plus .local/share.
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(LocalAppDataFolder(), "/home/someone/.local/share/");
}

TEST(Folders, ADemoKeepsItsDataAndSettingsUnderItsOwnRoot) {
    setenv("XDG_DATA_HOME", "/tmp/r88-xdg-data", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/r88-xdg-config", 1);
    const std::string normal = "/tmp/r88-xdg-data/VANTIRO  R88 Gaming Keyboard/";
    EXPECT_EQ(UserDataRoot(), normal);
    EXPECT_EQ(UserSettingsFilePath(), "/tmp/r88-xdg-config/VANTIRO  R88 Gaming Keyboard/settings.ini");
    // With no state folder the demo root is "simulate/" under the normal root; with one, "data/"
    // is appended to it.
    EXPECT_EQ(SimulatedDataRoot(""), normal + "simulate/");
    EXPECT_EQ(SimulatedDataRoot("/tmp/state"), "/tmp/state/data/");

    // SetUserDataRoot returns the root it replaces: "" when none was set, and the demo root on
    // reset. Passing "" restores the normal root.
    EXPECT_EQ(SetUserDataRoot(SimulatedDataRoot("/tmp/state")), "");
    EXPECT_EQ(UserDataRoot(), "/tmp/state/data/");
    // While a root is set, the settings file lives in that root instead of the config folder.
    EXPECT_EQ(UserSettingsFilePath(), "/tmp/state/data/settings.ini");
    EXPECT_EQ(SetUserDataRoot(""), "/tmp/state/data/");
    EXPECT_EQ(UserDataRoot(), normal);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(Folders, MakeFoldersCreatesEveryLevel) {
    const std::string root = std::filesystem::temp_directory_path() / "r88-make-folders";
    std::filesystem::remove_all(root);
    EXPECT_TRUE(MakeFolders(root + "/a/b/c/"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b/c"));
    EXPECT_TRUE(MakeFolders(root + "/a/b/c/"));  // existing is fine
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace r88
