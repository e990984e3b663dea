/*
 * Checks the per-user files the update feature keeps: the autostart desktop entry, the program
 * path that entry names, and the file holding the last update check date. UserFolderTest points
 * XDG_CONFIG_HOME at a fresh temp root for each test and restores the old value in TearDown, so
 * the autostart entry is written under that root.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/autostart.h"
#include "update/update_time_config.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("r88-update-files-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedConfig_ = old != nullptr ? old : "";
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    void TearDown() override {
        if (savedConfig_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
        fs::remove_all(root_);
    }
    fs::path root_;
    std::string savedConfig_;
};

// EnableAutostart leaves an existing entry as it is: the inode is the same after a second call,
// and the folder holds one file. DisableAutostart returns true even when no entry is left to
// remove.
TEST_F(UserFolderTest, AutostartEntryIsWrittenOnceAndRemoved) {
    EXPECT_FALSE(AutostartEnabled());
    EXPECT_EQ(AutostartEntryPath(), root_.string() + "/autostart/vantiro-r88.desktop");
    ASSERT_TRUE(EnableAutostart("/opt/r88/bin/vantiro-r88"));
    EXPECT_TRUE(AutostartEnabled());
    struct stat first {};
    ASSERT_EQ(stat(AutostartEntryPath().c_str(), &first), 0);
    ASSERT_TRUE(EnableAutostart("/opt/r88/bin/vantiro-r88"));
    struct stat second {};
    ASSERT_EQ(stat(AutostartEntryPath().c_str(), &second), 0);
    EXPECT_EQ(first.st_ino, second.st_ino);  // not written again
    EXPECT_EQ(fs::directory_entry(root_ / "autostart").exists(), true);
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "autostart"), fs::directory_iterator()), 1);
    EXPECT_TRUE(DisableAutostart());
    EXPECT_FALSE(AutostartEnabled());
    EXPECT_TRUE(DisableAutostart());  // nothing to remove is fine
}

// The path is quoted in Exec and followed by --hidden; % is doubled, and each double quote, dollar
// sign and backtick gains two backslashes in the file text. Each entry begins with the [Desktop
// Entry] header and Type=Application.
TEST(AutostartEntry, StartsTheProgramHiddenWhateverItsPath) {
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/vantiro-r88", "Exec=\"/usr/bin/vantiro-r88\" --hidden\n"},
        {"/home/a b/R88 100%/run", "Exec=\"/home/a b/R88 100%%/run\" --hidden\n"},
        {"/x/\"q\"$`", "Exec=\"/x/\\\\\"q\\\\\"\\\\$\\\\`\" --hidden\n"},
    };
    for (const Case& c : cases) {
        const std::string text = AutostartEntryText(c.path);
        EXPECT_NE(text.find(c.exec), std::string::npos) << text;
        EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
    }
}

// What /proc/self/exe reads is what the kernel says of an open file: an
// open descriptor of the "running" program stands in for it.
TEST_F(UserFolderTest, TheEntryNamesTheInstalledProgramEvenAfterAnUpgrade) {
    // Writing to a .new file and renaming it over the path replaces the inode, so a descriptor
    // opened earlier now refers to a deleted file.
    auto install = [](const fs::path& path, const char* text) {
        const fs::path temp = path.string() + ".new";
        std::ofstream(temp) << text;
        fs::permissions(temp, fs::perms::owner_all);
        fs::rename(temp, path);  // as a package manager replaces a file
    };
    auto linkOf = [](int fd) {
        return fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
    };
    struct Case {
        const char* what;
        const char* name;
        bool upgraded;   // a new file put in its place
        bool removed;    // the file gone, nothing in its place
        bool expectSame; // the entry names the file's own path; else nothing
    };
    const Case cases[] = {
        {"in place", "vantiro-r88", false, false, true},
        {"upgraded while running", "vantiro-r88", true, false, true},
        {"removed while running", "vantiro-r88", false, true, false},
        {"a name that ends like a deleted one", "odd (deleted)", false, false, true},
        {"that name upgraded", "odd (deleted)", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path program = root_ / c.name;
        install(program, "old");
        const int fd = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        if (c.upgraded) install(program, "new");
        if (c.removed) fs::remove(program);
        const std::string link = linkOf(fd);
        if (c.upgraded || c.removed) {
            ASSERT_TRUE(link.ends_with(" (deleted)")) << link;
        }
        // InstalledProgramPath gets the link text and the link path. After an upgrade it returns
        // the program's path because a file stands there again, after removal it returns an empty
        // string, and a name that itself ends in (deleted) is kept whole.
        const std::string path = InstalledProgramPath(link, "/proc/self/fd/" + std::to_string(fd));
        EXPECT_EQ(path, c.expectSame ? program.string() : std::string());
        ::close(fd);
        fs::remove(program);
        // And the entry written for it names it as it is installed.
        if (!path.empty()) {
            ASSERT_TRUE(EnableAutostart(path));
            std::ifstream in(AutostartEntryPath());
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str(), AutostartEntryText(program.string()));
        }
    }
    EXPECT_EQ(RunningProgramPath(), fs::read_symlink("/proc/self/exe").string());
}

// A missing file reads as empty, a written date reads back unchanged, WriteLastCheckDate returns 0
// on success, and an updatelasttime value that is not a string reads as empty. TodayText joins
// year, month and day with dashes, giving month and day without leading zeros.
TEST_F(UserFolderTest, LastCheckDateRoundTrips) {
    const std::string path = (root_ / "updatetime.config").string();
    EXPECT_EQ(ReadLastCheckDate(path), "");
    ASSERT_EQ(WriteLastCheckDate(path, "2026-5-1"), 0);
    EXPECT_EQ(ReadLastCheckDate(path), "2026-5-1");
    std::ofstream(path) << R"({"updatelasttime":{"value":7}})";
    EXPECT_EQ(ReadLastCheckDate(path), "");
    EXPECT_TRUE(std::regex_match(TodayText(), std::regex("[0-9]{4}-[1-9][0-9]?-[1-9][0-9]?"))) << TodayText();
}

}  // namespace
}  // namespace r88
