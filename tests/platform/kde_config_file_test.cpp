// Single entries of KDE configuration files changed in place: everything
// else the user's file holds stays as it was.
#include "platform/kde_config_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace r88 {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder named after the process id under the temp directory. The folder is
// removed before and after each test, so files from an earlier run never leak in.
class KdeConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("r88-kde-" + std::to_string(getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path() const { return (dir_ / "config" / "kcminputrc").string(); }
    void Write(const std::string& text) {
        fs::create_directories(dir_ / "config");
        // ofstream does not create folders, so the config folder is made first.
        std::ofstream(Path()) << text;
    }
    std::string Text() const {
        std::ifstream in(Path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

TEST_F(KdeConfigFileTest, EntriesAreChangedAddedAndReadWithoutDisturbingTheRest) {
    Write(
        "# kept\n"
        "[Keyboard]\n"
        "NumLock=2\n"
        "RepeatDelay = 600\n"
        "\n"
        "[Libinput][1133][49271][USB Mouse]\n"
        "PointerAcceleration=0.200\n"
        "\n"
        "[Mouse]\n"
        "cursorTheme=breeze_cursors\n");
    const KdeConfigGroup device{"Libinput", "1133", "49271", "USB Mouse"};
    EXPECT_EQ(ReadKdeConfigEntry(Path(), {"Keyboard"}, "RepeatDelay"), "600");
    // A group of four bracketed parts is matched as a whole. Spaces around '=' are not part of the
    // value, so " 600" reads as "600".
    EXPECT_EQ(ReadKdeConfigEntry(Path(), device, "PointerAcceleration"), "0.200");
    // Same key in another group, a group that is only a prefix, a missing key.
    EXPECT_EQ(ReadKdeConfigEntry(Path(), {"Mouse"}, "RepeatDelay"), std::nullopt);
    // {"Libinput"} alone does not match the four-part group that starts with it.
    EXPECT_EQ(ReadKdeConfigEntry(Path(), {"Libinput"}, "PointerAcceleration"), std::nullopt);
    EXPECT_EQ(ReadKdeConfigEntry(Path(), {"Keyboard"}, "RepeatRate"), std::nullopt);

    // A rewritten entry loses its spaces. A new key goes after the last entry of its group, before
    // the blank line, or at the end of the file when the group is last.
    ASSERT_TRUE(WriteKdeConfigEntry(Path(), {"Keyboard"}, "RepeatDelay", "250"));
    ASSERT_TRUE(WriteKdeConfigEntry(Path(), {"Keyboard"}, "RepeatRate", "25.000"));
    ASSERT_TRUE(WriteKdeConfigEntry(Path(), {"Mouse"}, "XLbInptAccelProfileFlat", "true"));
    EXPECT_EQ(Text(),
              "# kept\n"
              "[Keyboard]\n"
              "NumLock=2\n"
              "RepeatDelay=250\n"
              "RepeatRate=25.000\n"
              "\n"
              "[Libinput][1133][49271][USB Mouse]\n"
              "PointerAcceleration=0.200\n"
              "\n"
              "[Mouse]\n"
              "cursorTheme=breeze_cursors\n"
              "XLbInptAccelProfileFlat=true\n");
}

TEST_F(KdeConfigFileTest, AMissingFileOrGroupIsCreated) {
    // SetUp removed the folder and Write never ran here, so writing must create the folder, the
    // file and each group. Groups are separated by a blank line.
    EXPECT_EQ(ReadKdeConfigEntry(Path(), {"KDE"}, "DoubleClickInterval"), std::nullopt);
    ASSERT_TRUE(WriteKdeConfigEntry(Path(), {"KDE"}, "DoubleClickInterval", "300"));
    ASSERT_TRUE(WriteKdeConfigEntry(Path(), {"General"}, "ColorScheme", "BreezeDark"));
    EXPECT_EQ(Text(), "[KDE]\nDoubleClickInterval=300\n\n[General]\nColorScheme=BreezeDark\n");
    EXPECT_EQ(ReadKdeConfigEntry(Path(), {"KDE"}, "DoubleClickInterval"), "300");
}

}  // namespace
}  // namespace r88
