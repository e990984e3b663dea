/*
 * Tests for reading the language list: ReadLanguageConfig turns a JSON file's "Language" array
 * into LanguageEntry values in file order, and LanguageIndexOfId maps an id to a position in that
 * list. The fixture writes each test's JSON to its own temporary file and deletes it after the
 * test. The last test reads the shipped Language.config from the source tree and compares it with
 * the translation sources found there.
 */
#include "ui/language_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace r88 {
namespace {

class LanguageConfigTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        // Binary mode keeps the text's bytes unchanged; the temporary stream is closed and flushed
        // at the end of this statement, before the path is returned.
        std::ofstream(path_, std::ios::binary) << text;
        return path_;
    }
    void TearDown() override { std::filesystem::remove(path_); }
    // One file per test and process: ctest runs the tests of this fixture side by side.
    std::string path_ = (std::filesystem::temp_directory_path() /
                         ("r88-language-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".config"))
                            .string();
};

TEST_F(LanguageConfigTest, ReadsEntriesInOrderAndFindsIndexById) {
    auto entries = ReadLanguageConfig(Write(R"({"Language":[
        {"Language_ID":1033,"Language_name":"en","Language_file":"en.qm","Language_text":"English"},
        {"Language_ID":2052,"Language_name":"zh_CN","Language_file":"zh_CN.qm"}]})"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].file, "zh_CN.qm");
    // The second entry has no Language_text, so a missing optional field does not drop the entry.
    EXPECT_EQ(entries[0].text, "English");
    EXPECT_EQ(LanguageIndexOfId(entries, 2052), 1);
    // An unknown id gives nullopt, not an index.
    EXPECT_EQ(LanguageIndexOfId(entries, 7), std::nullopt);
}

TEST_F(LanguageConfigTest, BadFilesGiveAnEmptyListAndBadEntriesKeepTheirPlace) {
    EXPECT_TRUE(ReadLanguageConfig("/nonexistent/Language.config").empty());
    EXPECT_TRUE(ReadLanguageConfig(Write("{ not json")).empty());
    EXPECT_TRUE(ReadLanguageConfig(Write(R"({"Language": 5})")).empty());
    // 5000 nested arrays and 9 << 20 bytes, that is 9 MiB, of spaces must both fail as a whole
    // rather than yield partial entries.
    EXPECT_TRUE(ReadLanguageConfig(Write(std::string(5000, '[') + std::string(5000, ']'))).empty());
    EXPECT_TRUE(ReadLanguageConfig(Write(std::string(9 << 20, ' '))).empty());
    // A wrongly typed field is left empty, so later indexes do not shift.
    auto entries = ReadLanguageConfig(Write(R"({"Language":[{"Language_ID":"x","Language_file":3},
                                                            {"Language_ID":9}]})"));
    ASSERT_EQ(entries.size(), 2u);
    // The string id reads as 0 and the numeric file name as empty.
    EXPECT_EQ(entries[0].id, 0);
    EXPECT_EQ(entries[0].file, "");
    EXPECT_EQ(LanguageIndexOfId(entries, 9), 1);
}

// The shipped list offers every language file we ship, each once, and names
// no file we do not ship.
TEST(ShippedLanguageConfig, OffersEveryShippedLanguageOnce) {
    std::set<std::string> shipped;
    for (const auto& e : std::filesystem::directory_iterator(std::string(R88_SOURCE_DIR) + "/lang"))
        if (e.path().extension() == ".ts") shipped.insert(e.path().stem().string() + ".qm");
    const auto entries =
        ReadLanguageConfig(std::string(R88_SOURCE_DIR) + "/data/DefaultData/Language.config");
    std::set<std::string> offered;
    std::set<int> ids;
    for (const LanguageEntry& entry : entries) {
        // insert returns false in .second for a name already seen, which flags duplicates by file
        // and id.
        EXPECT_TRUE(offered.insert(entry.file).second) << entry.file;
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
        EXPECT_FALSE(entry.name.empty() || entry.text.empty()) << entry.file;
    }
    // Set equality catches both a shipped file that is not offered and an offered file that is not
    // shipped.
    EXPECT_EQ(offered, shipped);
}

}  // namespace
}  // namespace r88
