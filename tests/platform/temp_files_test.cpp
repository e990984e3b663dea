// Temporary files of ours: their names, the whole-or-nothing write, and the
// sweep of what a killed writer left.
#include "platform/temp_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/temp_file_name.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

// No process has so high an id (pid_max is at most 2^22).
constexpr char kGone[] = "999999999";

std::string TempName(const std::string& target, const std::string& pid,
                     const std::string& unique = "a1B2c3") {
    return "." + target + ".r88tmp." + pid + "." + unique;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class TempFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/r88-temp-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Every file and link under the root, relative to it.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(root_))
            if (!e.is_directory(ec_) || e.is_symlink(ec_))
                names.insert(fs::relative(e.path(), root_).string());
        return names;
    }

    fs::path root_;
    mutable std::error_code ec_;
};

TEST(TempFileName, OnlyOurOwnNamesAreRecognised) {
    const struct {
        std::string name;
        bool ours;
    } cases[] = {
        {TempName("ProfileList.ini", "4242"), true},
        {TempName("2024_05_01_13_45_12_345.Json", "1"), true},
        {TempName("a.r88tmp.7.zzzzzz", "12"), true},  // a target that looks like one of ours
        {"ProfileList.ini", false},
        {".ProfileList.ini.a1B2c3", false},             // no marker: a user's or another program's
        {"ProfileList.ini.r88tmp.4242.a1B2c3", false},  // not hidden
        {TempName("", "4242"), false},                  // no target
        {TempName("x", "4242", "a1B2c"), false},        // five characters
        {TempName("x", "4242", "a1B2c3d"), false},      // seven
        {TempName("x", "4242", "a1-2c3"), false},       // not a letter or digit
        {TempName("x", "0042"), false},                 // not a process id as we write it
        {TempName("x", "42x"), false},
        {TempName("x", ""), false},
        {TempName("x", "1234567890"), false},  // more digits than a process id has
        {".x.r88tmp..a1B2c3", false},
    };
    for (const auto& c : cases) {
        TempFileNameParts parts;
        EXPECT_EQ(ParseTempFileName(c.name, &parts), c.ours) << c.name;
    }
    TempFileNameParts parts;
    const std::string tricky = TempName("a.r88tmp.7.zzzzzz", "12");
    ASSERT_TRUE(ParseTempFileName(tricky, &parts));
    EXPECT_EQ(parts.target, "a.r88tmp.7.zzzzzz");
    EXPECT_EQ(parts.pid, 12);
}

TEST_F(TempFilesTest, AWriteReplacesTheFileWholeAndANewNameIsRecognised) {
    const fs::path path = root_ / "main.ini";
    Write(path, "old");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(path, "[SKINIMAGE]\n"));
    EXPECT_EQ(Read(path), "[SKINIMAGE]\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    EXPECT_EQ(Entries(), std::set<std::string>{"main.ini"});

    std::string temp;
    const int fd = CreateTempFileFor(path.string(), temp);
    ASSERT_GE(fd, 0);
    ::close(fd);
    TempFileNameParts parts;
    EXPECT_EQ(fs::path(temp).parent_path(), root_);
    const std::string tempName = fs::path(temp).filename().string();
    ASSERT_TRUE(ParseTempFileName(tempName, &parts)) << temp;
    EXPECT_EQ(parts.target, "main.ini");
    EXPECT_EQ(parts.pid, ::getpid());

    // An abandoned write (a full disk) leaves the old file and no temporary file.
    AtomicWriteOptions abandon;
    abandon.beforeRename = [](const std::string&) { return false; };
    fs::remove(temp);
    EXPECT_FALSE(WriteFileAtomically(path, "new", abandon));
    EXPECT_EQ(Read(path), "[SKINIMAGE]\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"main.ini"});
}

// A writer killed just before its rename leaves the old file and a temporary
// file that the next sweep removes.
TEST_F(TempFilesTest, AKilledWritersTemporaryFileIsSwept) {
    const fs::path path = root_ / "keyboard" / "ProfileList.ini";
    Write(path, "{}\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicWriteOptions options;
        options.beforeRename = [](const std::string&) {
            ::raise(SIGKILL);
            return true;
        };
        WriteFileAtomically(path, "{ \"profileselect\" : 2 }\n", options);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Read(path), "{}\n");
    EXPECT_EQ(Entries().size(), 2u);

    const TempSweep sweep = SweepStaleTempFiles(root_.string(), 1);
    EXPECT_EQ(sweep.removed, 1);
    EXPECT_EQ(Entries(), std::set<std::string>{"keyboard/ProfileList.ini"});
}

TEST_F(TempFilesTest, TheSweepRemovesOnlyOurStaleFilesAndFollowsNoLink) {
    const std::string stale = TempName("a.Json", kGone);
    const std::string live = TempName("b.Json", std::to_string(::getpid()));
    fs::create_directories(root_ / "outside");
    const fs::path data = root_ / "data";
    Write(data / stale, "{");
    Write(data / "keyboard" / stale, "{");
    Write(data / "keyboard" / "deep" / stale, "{");  // below the depth asked for
    Write(data / live, "{");                         // its writer runs: us
    Write(data / ".a.Json.a1B2c3", "mine");          // a user's file of a similar name
    Write(data / "a.Json", "{}");
    Write(root_ / "outside" / stale, "{");  // reached only through links
    fs::create_symlink(root_ / "outside", data / "linked");
    fs::create_symlink(root_ / "outside" / stale, data / TempName("c.Json", kGone));
    fs::create_directories(data / TempName("d.Json", kGone));  // a folder named like one

    const std::set<std::string> before = Entries();
    const TempSweep sweep = SweepStaleTempFiles(data.string() + "/", 1);
    EXPECT_EQ(sweep.removed, 2);
    EXPECT_EQ(sweep.kept, 1);
    std::set<std::string> expected = before;
    expected.erase("data/" + stale);
    expected.erase("data/keyboard/" + stale);
    EXPECT_EQ(Entries(), expected);

    // Restricted to one target (our autostart entry in a folder shared with other programs).
    const fs::path autostart = root_ / "autostart";
    Write(autostart / TempName("vantiro-r88.desktop", kGone), "[Desktop");
    Write(autostart / TempName("other.desktop", kGone), "[Desktop");
    EXPECT_EQ(SweepStaleTempFiles(autostart.string(), 0, "vantiro-r88.desktop").removed, 1);
    EXPECT_TRUE(fs::exists(autostart / TempName("other.desktop", kGone)));

    // A missing folder or one that is a link is left alone.
    EXPECT_EQ(SweepStaleTempFiles((root_ / "absent").string(), 1).removed, 0);
    EXPECT_EQ(SweepStaleTempFiles((data / "linked").string(), 0).removed, 0);
    EXPECT_TRUE(fs::exists(root_ / "outside" / stale));
}

}  // namespace
}  // namespace r88
