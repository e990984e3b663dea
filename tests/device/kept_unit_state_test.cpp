// The kept state of device units read back, and what a damaged file gives.
#include "device/kept_unit_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/profile/test_files.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

// "0,0,...,0" with n entries.
std::string ZeroList(std::size_t n) {
    std::string list;
    // For example, n = 3 gives "0,0,0", and n = 0 gives an empty string.
    for (std::size_t i = 0; i < n; ++i) list += i == 0 ? "0" : ",0";
    return list;
}

class KeptUnitStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX of pattern in place, so pattern then names the created
        // folder; the trailing slash lets FilePath append the file name.
        char pattern[] = "/tmp/r88-kept-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = std::string(pattern) + "/";
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string FilePath() const { return folder_ + CKeptUnitStateFile::kFileName; }

    // Only the first slot varies, with first, so entries kept under different keys can be told
    // apart on read.
    static KeptUnitState Sample(std::uint8_t first) {
        KeptUnitState s;
        s.slotCount = 12;
        s.slotOf = {first, 1, 2, 126, 4};
        s.ledOf = {};
        s.unfinishedWrite = true;
        return s;
    }

    std::string folder_;
};

TEST_F(KeptUnitStateTest, EachUnitKeepsItsOwnEntryAndTheNewestStay) {
    const CKeptUnitStateFile file(folder_);
    // In a fresh folder nothing is kept, so Read returns an empty optional.
    EXPECT_FALSE(file.Read("serial A").has_value());
    ASSERT_TRUE(file.Write("serial A", Sample(0)));
    ASSERT_TRUE(file.Write("port usb-1/input1", Sample(7)));
    EXPECT_EQ(file.Read("serial A"), Sample(0));
    EXPECT_EQ(file.Read("port usb-1/input1"), Sample(7));
    // A fresh reader (a restart) reads the same.
    EXPECT_EQ(CKeptUnitStateFile(folder_).Read("serial A"), Sample(0));

    // Only the most recently written units are remembered.
    for (std::size_t n = 0; n < CKeptUnitStateFile::kMaxUnits; ++n)
        ASSERT_TRUE(file.Write("serial " + std::to_string(n), Sample(static_cast<std::uint8_t>(n))));
    // After kMaxUnits newer writes, "serial A" no longer reads back while "serial 0", the oldest
    // of the new keys, still does.
    EXPECT_FALSE(file.Read("serial A").has_value());
    EXPECT_TRUE(file.Read("serial 0").has_value());
    // An empty folder keeps nothing.
    EXPECT_FALSE(CKeptUnitStateFile(std::string()).Write("serial A", Sample(0)));
}

// Files from disk are checked: a file that is damaged reads as nothing kept,
// an entry of wrong types or ranges is ignored alone, and the next write
// replaces the damage.
TEST_F(KeptUnitStateTest, DamagedFilesAndEntriesReadAsNothingKept) {
    const CKeptUnitStateFile file(folder_);
    // A valid entry placed after the bad one in most cases, to show that a bad entry is dropped
    // alone.
    const std::string good =
        R"({"Key":"serial G","Slots":12,"SlotOf":[0,1],"LedOf":[],"Unfinished":false})";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"truncated", R"({"Units":[{"Key":"serial A","Slots":12,"SlotOf":[0,1)"},
        {"not an object", "[1,2,3]"},
        {"units not a list", R"({"Units":{"Key":"serial A"}})"},
        {"slot count a string", R"({"Units":[{"Key":"serial A","Slots":"12","SlotOf":[0],"LedOf":[],"Unfinished":true},)" + good + "]}"},
        {"slot past a byte", R"({"Units":[{"Key":"serial A","Slots":12,"SlotOf":[300],"LedOf":[],"Unfinished":true},)" + good + "]}"},
        {"negative slot", R"({"Units":[{"Key":"serial A","Slots":12,"SlotOf":[-1],"LedOf":[],"Unfinished":true},)" + good + "]}"},
        {"mark not a bool", R"({"Units":[{"Key":"serial A","Slots":12,"SlotOf":[1],"LedOf":[],"Unfinished":1},)" + good + "]}"},
        {"too many entries", R"({"Units":[{"Key":"serial A","Slots":12,"SlotOf":[)" + ZeroList(171) +
                                 R"(],"LedOf":[],"Unfinished":true},)" + good + "]}"},
        {"deeply nested", std::string(200, '[') + std::string(200, ']')},
        {"huge", R"({"Units":[],"Pad":")" + std::string(CKeptUnitStateFile::kMaxFileBytes, 'x') + R"("})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteFile(FilePath(), c.text);
        EXPECT_FALSE(file.Read("serial A").has_value());
        // The good entry should survive only when the case text contains it and is under 4096
        // bytes; the truncated, non-object, nested and huge cases read as nothing at all.
        const bool goodSurvives = c.text.find("serial G") != std::string::npos && c.text.size() < 4096;
        EXPECT_EQ(file.Read("serial G").has_value(), goodSurvives);
        // Writing over a damaged file succeeds, and the next Read returns the new entry.
        ASSERT_TRUE(file.Write("serial A", Sample(3)));
        EXPECT_EQ(file.Read("serial A"), Sample(3));
        // After the write, the good entry reads back exactly when it did before, so Write keeps
        // valid entries and drops the damaged ones.
        EXPECT_EQ(file.Read("serial G").has_value(), goodSurvives);
    }
}

}  // namespace
}  // namespace r88
