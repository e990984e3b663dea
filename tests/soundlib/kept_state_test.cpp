// The kept-state file: what a damaged file gives, where each case leaves a
// trace line, the one-time take-over of an earlier version's file, and a
// write that fails.
#include "soundlib/kept_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/trace.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

// The first line every kept-state file must have; the cases build their contents after it.
const std::string kHeader = "# vantiro-r88 sound state 1\n";

class KeptStateTest : public ::testing::Test {
protected:
    // Cleared first, so files left by an earlier run with the same pid cannot change a case.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("r88-kept-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A store with two gains of -24..24 and a switch of 0..1.
    static SoundStateStore Store(const fs::path& path, const fs::path& former = {}) {
        // Three keys with distinct defaults: Other defaults to 2, so a value falling back to its
        // default is told apart from one read as 0.
        SoundStateStore store(path.string(), former.string());
        store.Declare("Gain", -24, 24, 0);
        store.Declare("Other", -24, 24, 2);
        store.Declare("On", 0, 1, 0);
        return store;
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
};

TEST_F(KeptStateTest, DamagedFileGivesDefaultsWithATraceLine) {
    const struct {
        const char* what;
        std::string content;
        std::int32_t gain;
        std::int32_t other;
        const char* trace;
    } cases[] = {
        {"truncated header", "# vantiro-r88 sou", 0, 2, "lacks its first line"},
        {"truncated value", kHeader + "Gain=", 0, 2, "line 2 ignored"},
        {"huge", kHeader + "Gain=7\n" + std::string(SoundStateStore::kMaxFileBytes, '#'), 0, 2, "at most"},
        {"wrong types", kHeader + "Gain=seven\nOther=1.5\nOn=true\n", 0, 2, "line 2 ignored"},
        {"out of range", kHeader + "Gain=25\nOther=-5\nOn=2\n", 0, -5, "line 4 ignored"},
        {"good", kHeader + "Gain=7\nOther=-5\n", 7, -5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = folder_ / "unit.state";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        TraceCapture trace;
        SoundStateStore store = Store(path);
        store.Load();
        EXPECT_EQ(store.Get("Gain"), c.gain);
        EXPECT_EQ(store.Get("Other"), c.other);
        EXPECT_EQ(store.Get("On"), 0);
        if (c.trace != nullptr)
            EXPECT_TRUE(trace.Contains(c.trace)) << trace.Text();
        else
            EXPECT_EQ(trace.Text(), "");
        // Reading never counts as a change to write back.
        EXPECT_FALSE(store.Changed());
    }

    // A FIFO in the file's place is not waited on.
    const fs::path fifo = folder_ / "fifo.state";
    // Opening a FIFO for reading would block until a writer appears, so Load must refuse it as not
    // a regular file and keep the defaults.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TraceCapture trace;
    SoundStateStore store = Store(fifo);
    store.Load();
    EXPECT_EQ(store.Get("Other"), 2);
    EXPECT_TRUE(trace.Contains("not a readable file")) << trace.Text();
}

TEST_F(KeptStateTest, SetsStayInMemoryUntilSaved) {
    const fs::path path = folder_ / "unit.state";
    SoundStateStore store = Store(path);
    store.Load();
    // Out-of-range and undeclared keys are refused and leave the store unchanged.
    EXPECT_FALSE(store.Set("Gain", 25));
    EXPECT_FALSE(store.Set("Unknown", 1));
    EXPECT_FALSE(store.Changed());
    ASSERT_TRUE(store.Set("Gain", -3));
    ASSERT_TRUE(store.Set("On", 1));
    EXPECT_TRUE(store.Changed());
    EXPECT_FALSE(fs::exists(path));
    store.SaveIfChanged();
    EXPECT_FALSE(store.Changed());
    // The written file has the header, then every declared key including the untouched default
    // Other, sorted by name.
    EXPECT_EQ(Read(path), kHeader + "Gain=-3\nOn=1\nOther=2\n");

    // A file that cannot be written: the value stays, and so does the change.
    fs::remove(path);
    // A directory in the file's place makes the write fail; the in-memory value and the pending
    // change must both survive for a later save.
    fs::create_directory(path);
    ASSERT_TRUE(store.Set("Gain", 4));
    TraceCapture trace;
    store.SaveIfChanged();
    EXPECT_TRUE(store.Changed());
    EXPECT_EQ(store.Get("Gain"), 4);
    EXPECT_TRUE(trace.Contains("cannot write")) << trace.Text();
}

TEST_F(KeptStateTest, AnEarlierFileIsTakenOverOnce) {
    const fs::path former = folder_ / "card-0d8c-01da-Headset.state";
    const fs::path unit = folder_ / "headset-0d8c-01da-sn-A1.state";
    std::ofstream(former) << kHeader << "Gain=9\n";
    {
        SoundStateStore store = Store(unit, former);
        store.Load();
        EXPECT_EQ(store.Get("Gain"), 9);
        // Values taken from the former file do not count as a change, yet the unit file holds them
        // by the end of the block.
        EXPECT_FALSE(store.Changed());
    }
    EXPECT_EQ(Read(unit), kHeader + "Gain=9\nOn=0\nOther=2\n");
    // The former file is left in place after the take-over.
    EXPECT_TRUE(fs::exists(former)) << "another unit may still take it over";

    std::ofstream(former, std::ios::trunc) << kHeader << "Gain=1\n";
    SoundStateStore store = Store(unit, former);
    store.Load();
    // Once the unit file exists it wins: the former file's new Gain=1 is ignored.
    EXPECT_EQ(store.Get("Gain"), 9);

    // Neither file: defaults, and nothing written.
    SoundStateStore fresh = Store(folder_ / "new.state", folder_ / "none.state");
    fresh.Load();
    EXPECT_EQ(fresh.Get("Other"), 2);
    EXPECT_FALSE(fs::exists(folder_ / "new.state"));
}

}  // namespace
}  // namespace r88
