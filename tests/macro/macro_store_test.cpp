/*
 * Runs CMacroStore against real files in a temporary folder made for each test. A list file in the
 * device folder names each macro and its identifier, and each identifier's events are in <id>.mac
 * in that folder. The tests add, rename, delete, save, load, import, export and pack macros into a
 * device image. Refusals are checked by snapshotting the whole folder tree before and after, which
 * shows a refused call wrote nothing, even outside the device folder. TraceCapture collects the
 * store's trace text for cases that must explain themselves.
 */
#include "macro/macro_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/json_file.h"
#include "platform/trace.h"
#include "tests/profile/test_files.h"

namespace r88 {
namespace {

// A device folder of its own inside a fresh temporary folder; files outside
// the device folder show what a hostile list must not reach.
class MacroStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid and the test name keep concurrent runs and separate tests apart, and removing
        // first clears what a run that died before TearDown left behind.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("r88-macro-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "keyboard");
        // The store is bound to the device folder before each test body; an unbound store refuses
        // to write, as AddStartsAListWhereThereIsNone shows.
        store_.SetFolder(Folder());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string Root() const { return root_.string() + "/"; }
    // Both end in a slash because paths are built by plain concatenation, as in Folder() + id +
    // ".mac".
    std::string Folder() const { return Root() + "keyboard/"; }

    static std::string ReadFile(const std::string& path) { return test::ReadFile(path); }
    static void WriteFile(const std::string& path, const std::string& text) { test::WriteFile(path, text); }
    std::map<std::string, std::string> Snapshot() const { return test::Snapshot(root_.string()); }

    // A list of macros named name_i with identifiers id_i.
    void WriteList(const std::vector<MacroEntry>& entries) {
        // The list is written through CJsonFile, with only the two members per entry that the
        // tests rely on.
        Json::Value doc;
        doc["MacroInfo"] = Json::Value(Json::arrayValue);
        for (const MacroEntry& e : entries) {
            Json::Value entry;
            entry["MacroName"] = e.name;
            entry["Guid"] = e.id;
            doc["MacroInfo"].append(entry);
        }
        ASSERT_EQ(CJsonFile().WriteJson(store_.GetListPath(), doc), 0);
    }
    void WriteEvents(const std::string& path, std::size_t count, const char* delay = "10") {
        // Delays go in as strings, the way SaveMacroEvents stores them; the store test further
        // down loads Type 10 as kMacroTypeKey.
        std::string text = R"({"Events": [)";
        for (std::size_t i = 0; i < count; ++i)
            text += std::string(i ? "," : "") + R"({"Action":"down","Type":10,"Button":4,"Delay":")" + delay +
                    "\"}";
        WriteFile(path, text + R"(], "Version": 64})");
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const MacroEntry& e : store_.LoadMacroList()) names.push_back(e.name);
        return names;
    }

    std::filesystem::path root_;
    CMacroStore store_;
};

// Names compare without case, so MACRO_3 blocks macro_3. The first add fills the gap at macro_2
// and the next skips to macro_4, both appended at the end. Adding writes the list but no event
// file. Once kMaxMacros entries exist, an add returns −1 and the tree stays as it was.
TEST_F(MacroStore, AddPicksTheLowestFreeNameIgnoringCaseAndStopsAtFifty) {
    WriteList({{"macro_1", "a"}, {"MACRO_3", "b"}});
    const MacroAdded second = store_.AddMacro();
    EXPECT_EQ(second.index, 2);
    EXPECT_EQ(second.name, "macro_2");
    EXPECT_EQ(store_.AddMacro().name, "macro_4");
    EXPECT_EQ(Names(), (std::vector<std::string>{"macro_1", "MACRO_3", "macro_2", "macro_4"}));
    EXPECT_EQ(store_.LoadMacroList()[2].id, second.id);
    EXPECT_FALSE(std::filesystem::exists(store_.GetEventFilePath(second.id)));  // no event file yet

    while (store_.LoadMacroList().size() < kMaxMacros) ASSERT_GE(store_.AddMacro().index, 0);
    const auto before = Snapshot();
    EXPECT_EQ(store_.AddMacro().index, -1);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MacroStore, AddStartsAListWhereThereIsNone) {
    EXPECT_TRUE(store_.LoadMacroList().empty());
    const MacroAdded added = store_.AddMacro();
    EXPECT_EQ(added.index, 0);
    EXPECT_EQ(store_.LoadMacroList(), (std::vector<MacroEntry>{{"macro_1", added.id}}));

    // A page whose device folder is not known yet writes nothing into the working folder.
    CMacroStore unbound;
    EXPECT_EQ(unbound.AddMacro().index, -1);
    EXPECT_EQ(unbound.ImportMacro(Folder() + added.id + ".mac").index, -1);
    // kMacroListFileName is checked as a relative path: the unbound store must not have written a
    // list into the working folder.
    EXPECT_FALSE(std::filesystem::exists(kMacroListFileName));
}

// A name clashes when it equals any entry ignoring case, the renamed entry included, and the
// folding goes beyond ASCII, as Ärger against äRGER shows. Refusals write nothing, and an index
// past the end gives kNoMacro.
TEST_F(MacroStore, RenameRefusesEmptyAndTakenNamesIncludingItsOwn) {
    WriteList({{"macro_1", "a"}, {"Boss", "b"}});
    const auto before = Snapshot();
    EXPECT_EQ(store_.RenameMacro(0, ""), MacroRename::kEmptyName);
    EXPECT_EQ(store_.RenameMacro(0, "BOSS"), MacroRename::kNameTaken);
    EXPECT_EQ(store_.RenameMacro(0, "Macro_1"), MacroRename::kNameTaken);
    EXPECT_EQ(store_.RenameMacro(2, "new"), MacroRename::kNoMacro);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(store_.RenameMacro(0, "Ärger"), MacroRename::kDone);
    EXPECT_EQ(store_.RenameMacro(1, "äRGER"), MacroRename::kNameTaken);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ärger", "Boss"}));
}

// Deleting entry 0 removes a.mac only, and the entries behind it move down one index. Indices −1
// or past the end return false.
TEST_F(MacroStore, DeleteShiftsLaterMacrosDownAndRemovesOnlyItsOwnFile) {
    WriteList({{"m0", "a"}, {"m1", "b"}, {"m2", "c"}});
    for (const char* id : {"a", "b", "c"}) WriteEvents(Folder() + id + ".mac", 1);
    ASSERT_TRUE(store_.DeleteMacro(0));
    EXPECT_EQ(store_.LoadMacroList(), (std::vector<MacroEntry>{{"m1", "b"}, {"m2", "c"}}));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "a.mac"));
    EXPECT_TRUE(std::filesystem::exists(Folder() + "b.mac"));
    // A key bound to index 1 now plays the former macro 2.
    WriteEvents(Folder() + "c.mac", 2);
    EXPECT_EQ(store_.LoadMacroEvents(1).size(), 2u);
    EXPECT_FALSE(store_.DeleteMacro(2));
    EXPECT_FALSE(store_.DeleteMacro(-1));
}

// Identifiers that climb out of the folder, are empty, or name a subfolder do not name event
// files. Loading, saving and exporting entry 0 fail, and the image gives those entries no events.
// The size fits 16 bytes plus 6 per listed macro plus 4 per event: 16 + 6 × 5 + 4 × 2 = 54, with
// events only from the two entries naming a.mac.
TEST_F(MacroStore, AHostileListNamesNoFileOutsideItsOwnEventFiles) {
    // "../x" would be <root>/x.mac, outside the device folder.
    WriteList({{"up", "../x"}, {"empty", ""}, {"one", "a"}, {"same", "a"}, {"dir", "sub/y"}});
    WriteEvents(Root() + "x.mac", 3);
    WriteEvents(Folder() + "a.mac", 1);
    WriteEvents(Folder() + ".mac", 1);
    TraceCapture trace;

    EXPECT_TRUE(store_.LoadMacroEvents(0).empty());
    EXPECT_FALSE(store_.SaveMacroEvents(0, "up", {}));
    EXPECT_FALSE(store_.ExportMacro(0, Root() + "out.mac"));
    const MacroImage image = store_.BuildMacroImage(256);
    ASSERT_EQ(image.result, 0);
    EXPECT_EQ(image.bytes.size(), 16u + 6 * 5 + 4 * 2);  // only the two entries naming a.mac have events
    EXPECT_TRUE(trace.Contains("\"../x\" names no event file"));

    // a.mac is shared by "one" and "same", so it survives the first of those deletes and goes with
    // the second. x.mac outside the folder, and the .mac of the empty identifier, are left
    // untouched.
    const std::string outside = ReadFile(Root() + "x.mac");
    ASSERT_TRUE(store_.DeleteMacro(0));
    ASSERT_TRUE(store_.DeleteMacro(0));  // "" names no file either: ".mac" stays
    ASSERT_TRUE(store_.DeleteMacro(0));  // a.mac is still the file of "same"
    EXPECT_EQ(ReadFile(Root() + "x.mac"), outside);
    EXPECT_TRUE(std::filesystem::exists(Folder() + ".mac"));
    EXPECT_TRUE(std::filesystem::exists(Folder() + "a.mac"));
    ASSERT_TRUE(store_.DeleteMacro(0));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "a.mac"));
    EXPECT_EQ(store_.LoadMacroList(), (std::vector<MacroEntry>{{"dir", "sub/y"}}));
}

// Text that is not JSON, not an object, has a MacroInfo that is not a list, is cut short, or is
// over CJsonFile::kMaxFileSize reads as no list. Every change is then refused rather than written
// over the file, and the image is empty with result 0.
TEST_F(MacroStore, AnUnreadableListIsNeverReplaced) {
    const std::string texts[] = {
        "not json {", "[1, 2]", R"({"MacroInfo": "x"})",
        R"({"MacroInfo": [{"MacroName": "m0", "Guid": "a"}, {"Macro)",  // truncated
        R"({"MacroInfo": [], "Pad": ")" + std::string(CJsonFile::kMaxFileSize, 'x') + "\"}",  // huge
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        WriteFile(store_.GetListPath(), text);
        const auto before = Snapshot();
        TraceCapture trace;
        EXPECT_TRUE(store_.LoadMacroList().empty());
        EXPECT_EQ(store_.AddMacro().index, -1);
        EXPECT_EQ(store_.RenameMacro(0, "new"), MacroRename::kNotSaved);
        EXPECT_FALSE(store_.DeleteMacro(0));
        EXPECT_EQ(store_.ImportMacro(store_.GetListPath()).index, -1);
        const MacroImage image = store_.BuildMacroImage(256);
        EXPECT_EQ(image.result, 0);
        EXPECT_TRUE(image.bytes.empty());
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(trace.Contains("not a macro list, left as it is"));
    }
}

// Members the store does not use, Other at the top and Note in an entry, survive both a rename and
// an add.
TEST_F(MacroStore, ListChangesKeepMembersTheStoreDoesNotKnow) {
    WriteFile(store_.GetListPath(),
              R"({"Other": 5, "MacroInfo": [{"MacroName": "m0", "Guid": "a", "Note": "kept"}]})");
    EXPECT_EQ(store_.RenameMacro(0, "r"), MacroRename::kDone);
    EXPECT_EQ(store_.AddMacro().index, 1);
    const Json::Value doc = CJsonFile().ReadJson(store_.GetListPath());
    EXPECT_EQ(doc["Other"].asInt(), 5);
    EXPECT_EQ(doc["MacroInfo"][0]["Note"].asString(), "kept");
    EXPECT_EQ(doc["MacroInfo"][0]["MacroName"].asString(), "r");
}

// SaveMacroEvents writes the identifier, the name it is given rather than the list's, version 64,
// and each delay as a string clamped to 65535. Loading returns the clamped values, and an index
// past the list saves nothing.
TEST_F(MacroStore, SavedEventsLoadBackWithDelaysClamped) {
    WriteList({{"m0", "a"}});
    const std::vector<MacroEvent> events = {
        {"down", kMacroTypeKey, 4, 300}, {"up", kMacroTypeKey, 4, 70000}, {"down", kMacroTypeMoveX, 15, 0}};
    ASSERT_TRUE(store_.SaveMacroEvents(0, "shown name", events));
    const Json::Value file = CJsonFile().ReadJson(Folder() + "a.mac");
    EXPECT_EQ(file["Guid"].asString(), "a");
    EXPECT_EQ(file["MacroName"].asString(), "shown name");
    EXPECT_EQ(file["Version"].asInt(), 64);
    EXPECT_EQ(file["Events"][0]["Delay"], Json::Value("300"));
    EXPECT_EQ(file["Events"][1]["Delay"], Json::Value("65535"));

    std::vector<MacroEvent> expected = events;
    expected[1].delay = 65535;
    EXPECT_EQ(store_.LoadMacroEvents(0), expected);
    EXPECT_TRUE(store_.LoadMacroEvents(1).empty());
    EXPECT_FALSE(store_.SaveMacroEvents(1, "none", events));
}

TEST_F(MacroStore, ImageReadsTheFilesAsTheyAreNow) {
    // 3 and 0 events: L = 40, offsets 20 and 36; a stored 70000 goes out as 65535, as shown.
    WriteList({{"m0", "a"}, {"m1", "b"}});
    // Worked: 3 and 0 events give 16 + 6 × 2 + 4 × 3 = 40 bytes, a total also found at byte 2. The
    // second offset, 36, is the first offset, 20, plus 4 + 4 × 3.
    WriteEvents(Folder() + "a.mac", 3, "70000");
    MacroImage image = store_.BuildMacroImage(256);
    ASSERT_EQ(image.result, 0);
    ASSERT_EQ(image.bytes.size(), 40u);
    EXPECT_EQ(image.bytes[2], 40);
    EXPECT_EQ(image.bytes[16], 20);
    EXPECT_EQ(image.bytes[18], 36);
    EXPECT_EQ(image.bytes[20], 3);
    EXPECT_EQ(image.bytes[24], 0xFF);
    EXPECT_EQ(image.bytes[25], 0xFF);
    EXPECT_EQ(store_.LoadMacroEvents(0)[0].delay, 65535);  // what the editor shows

    // 68 events in all against 256 bytes.
    WriteEvents(Folder() + "b.mac", 65);
    // The extra 65 events make 16 + 6 × 2 + 4 × 68 = 300 bytes against the 256 allowed, so the
    // result is 12 and no bytes come back.
    image = store_.BuildMacroImage(256);
    EXPECT_EQ(image.result, 12);
    EXPECT_TRUE(image.bytes.empty());

    // Unreadable event files: not JSON, over the reader's size cap.
    WriteFile(Folder() + "a.mac", "{\"Events\": [");
    WriteFile(Folder() + "b.mac", std::string(CJsonFile::kMaxFileSize + 1, ' '));
    TraceCapture trace;
    // Both files are unreadable, so each macro keeps its 6 bytes with no events: 16 + 6 × 2 = 28.
    // An empty list later gives no bytes at all.
    image = store_.BuildMacroImage(256);
    ASSERT_EQ(image.result, 0);
    EXPECT_EQ(image.bytes.size(), 28u);
    EXPECT_TRUE(trace.Contains("larger than"));
    EXPECT_TRUE(store_.LoadMacroEvents(1).empty());

    WriteList({});
    image = store_.BuildMacroImage(256);
    EXPECT_EQ(image.result, 0);
    EXPECT_TRUE(image.bytes.empty());
}

// Export copies the event file as it is; a missing event file exports nothing and creates no
// output. Import gives the copy a new identifier and the lowest free default name, macro_1 here,
// since the list holds m0 and m1.
TEST_F(MacroStore, ExportCopiesAndImportAddsUnderANewIdentifier) {
    WriteList({{"m0", "a"}, {"m1", "b"}});
    WriteFile(Folder() + "a.mac",
              R"({"Events": [{"Action": "down", "Type": 1, "Button": 1, "Delay": "5"}],
                  "Guid": "a", "MacroName": "m0", "Version": 64})");
    ASSERT_TRUE(store_.ExportMacro(0, Root() + "out.mac"));
    EXPECT_EQ(CJsonFile().ReadJson(Root() + "out.mac"), CJsonFile().ReadJson(Folder() + "a.mac"));
    EXPECT_FALSE(store_.ExportMacro(1, Root() + "none.mac"));  // b.mac is missing
    EXPECT_FALSE(std::filesystem::exists(Root() + "none.mac"));

    const MacroAdded added = store_.ImportMacro(Root() + "out.mac");
    ASSERT_EQ(added.index, 2);
    EXPECT_EQ(added.name, "macro_1");
    EXPECT_NE(added.id, "a");
    EXPECT_EQ(store_.LoadMacroEvents(2), store_.LoadMacroEvents(0));

    // Files an import refuses: nothing is added or written.
    const std::string event = R"({"Action":"down","Type":1,"Button":1,"Delay":"5"})";
    const std::pair<const char*, std::string> refused[] = {
        {"not JSON", "not a macro"},
        {"not an object", "[1, 2]"},
        {"events not a list", R"({"Events": {"a": 1}})"},
        {"a non-numeric delay", R"({"Events": [{"Action":"down","Type":1,"Button":1,"Delay":"soon"}]})"},
        {"an event that is no object", R"({"Events": [)" + event + R"(, 7]})"},
        {"above the size cap", R"({"Events": [)" + event + "]," + R"("Pad": ")" +
                                   std::string(CJsonFile::kMaxFileSize, 'x') + "\"}"},
    };
    // Each refused file is compared against a snapshot taken after it was written, so only the
    // import's own writes are checked. The final snapshot shows that the bad file and the missing
    // path left nothing behind.
    const auto before = Snapshot();
    for (const auto& [what, text] : refused) {
        WriteFile(Root() + "bad.mac", text);
        const auto withBad = Snapshot();
        EXPECT_EQ(store_.ImportMacro(Root() + "bad.mac").index, -1) << what;
        EXPECT_EQ(Snapshot(), withBad) << what;
    }
    std::filesystem::remove(Root() + "bad.mac");
    EXPECT_EQ(store_.ImportMacro(Root() + "missing.mac").index, -1);
    EXPECT_EQ(Snapshot(), before);
}

// Loading reads as much of a stored delay as is a number, then clamps it: 1.5 gives 1, −5 gives 0,
// 70000 gives 65535, and text or empty gives 0. The event itself is kept either way. The image
// carries the shown delay at bytes 22 and 23, low byte first, and counts both events at byte 18.
// Saving what was shown reads back unchanged.
TEST_F(MacroStore, AStoredDelayIsShownAndPlayedAlikeAndItsEventKeepsItsPlace) {
    // A press with the stored delay, then its release: the release must never be lost.
    struct Case {
        const char* stored;
        std::int64_t shown;
    };
    const Case cases[] = {{"300", 300}, {"1.5", 1}, {"-5", 0}, {"70000", 65535}, {"soon", 0}, {"", 0}};
    WriteList({{"m0", "a"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteFile(Folder() + "a.mac", std::string(R"({"Events": [{"Action":"down","Type":10,"Button":4,"Delay":")") +
                                          c.stored + R"("}, {"Action":"up","Type":10,"Button":4,"Delay":"0"}]})");
        const std::vector<MacroEvent> shown = store_.LoadMacroEvents(0);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], (MacroEvent{"down", kMacroTypeKey, 4, c.shown}));
        EXPECT_EQ(shown[1], (MacroEvent{"up", kMacroTypeKey, 4, 0}));

        const MacroImage image = store_.BuildMacroImage(256);
        ASSERT_EQ(image.result, 0);
        ASSERT_EQ(image.bytes.size(), 16u + 6 + 8);
        EXPECT_EQ(image.bytes[18], 2);  // both events are played
        EXPECT_EQ(image.bytes[22] | image.bytes[23] << 8, c.shown);
        EXPECT_EQ(image.bytes[24], 0x8A);
        EXPECT_EQ(image.bytes[28], 0x0A);

        // Saved again from the editor, the file holds what was shown.
        ASSERT_TRUE(store_.SaveMacroEvents(0, "m0", shown));
        EXPECT_EQ(store_.LoadMacroEvents(0), shown);
    }
}

// A save whose file would pass CJsonFile::kMaxFileSize, and so read back empty, is refused, and
// the earlier file stays byte for byte. The test takes kMaxFileSize / 64 rows to be past that
// size.
TEST_F(MacroStore, ASaveThatWouldNotReadBackIsRefusedAndTheFileKept) {
    WriteList({{"m0", "a"}});
    const std::vector<MacroEvent> few = {{"down", kMacroTypeKey, 4, 1}};
    ASSERT_TRUE(store_.SaveMacroEvents(0, "m0", few));
    const std::string before = ReadFile(Folder() + "a.mac");
    // Hand-inserted rows are not limited, but a file over the reader's limit would read back empty.
    const std::vector<MacroEvent> huge(CJsonFile::kMaxFileSize / 64, MacroEvent{"down", kMacroTypeKey, 4, 1});
    EXPECT_FALSE(store_.SaveMacroEvents(0, "m0", huge));
    EXPECT_EQ(ReadFile(Folder() + "a.mac"), before);
    EXPECT_EQ(store_.LoadMacroEvents(0), few);
}

// A compact event file of about `bytes` bytes.
std::string CompactEventFile(std::size_t bytes, std::size_t* count) {
    // Events are added until one more, plus two characters, would reach bytes, so the text stays
    // near the target; count reports how many were written.
    const std::string event = R"({"Action":"down","Type":10,"Button":4,"Delay":"0"})";
    std::string text = R"({"Events":[)";
    *count = 0;
    while (text.size() + event.size() + 2 < bytes) {
        if (*count > 0) text += ',';
        text += event;
        ++*count;
    }
    return text + "]}";
}

// The import is stored in the store's own layout, which is larger than the compact source, and is
// kept only if that stored copy would read back. 2 MiB compact is kept with every event; 6 MiB
// compact is refused as kTooLargeToKeep with nothing written.
TEST_F(MacroStore, AnImportIsKeptOnlyWhenItsStoredCopyReadsBackWhole) {
    WriteList({{"m0", "a"}});
    ASSERT_TRUE(store_.SaveMacroEvents(0, "m0", {{"down", kMacroTypeKey, 4, 1}}));

    // 2 MiB compact is stored styled at under 8 MiB: every event comes back.
    std::size_t count = 0;
    WriteFile(Root() + "fits.mac", CompactEventFile(2u << 20, &count));
    // This is preset to a failure, so the test shows the import sets kNone itself.
    MacroImportProblem problem = MacroImportProblem::kNotJson;
    const MacroAdded fits = store_.ImportMacro(Root() + "fits.mac", &problem);
    ASSERT_EQ(fits.index, 1);
    EXPECT_EQ(problem, MacroImportProblem::kNone);
    EXPECT_EQ(store_.LoadMacroEvents(1).size(), count);

    // 6 MiB compact would be stored over the limit and read back as nothing: refused.
    const auto before = Snapshot();
    WriteFile(Root() + "big.mac", CompactEventFile(6u << 20, &count));
    const auto withBig = Snapshot();
    EXPECT_EQ(store_.ImportMacro(Root() + "big.mac", &problem).index, -1);
    EXPECT_EQ(problem, MacroImportProblem::kTooLargeToKeep);
    EXPECT_EQ(Snapshot(), withBig);
    // ReadMacroImport and MacroImportRefusal give the same reason without the store, as a message
    // that names the file.
    EXPECT_EQ(MacroImportRefusal("big.mac", ReadMacroImport(Root() + "big.mac")),
              "big.mac is too large to keep as a macro");
    std::filesystem::remove(Root() + "big.mac");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MacroStore, RefusedImportsSayWhyAndChangeNoStoredMacro) {
    WriteList({{"m0", "a"}});
    ASSERT_TRUE(store_.SaveMacroEvents(0, "m0", {{"down", kMacroTypeKey, 4, 1}}));
    const std::string event = R"({"Action":"down","Type":10,"Button":4,"Delay":"5"})";
    // A FIFO and a folder named .mac are both refused as not a file. Opening a FIFO for reading
    // blocks until a writer appears.
    ASSERT_EQ(::mkfifo((Root() + "fifo.mac").c_str(), 0600), 0);
    std::filesystem::create_directories(Root() + "folder.mac");
    // A second value after the first, or a NUL followed by more text, counts as text after the
    // JSON value. 5000 nested brackets, an empty file and a cut-off file are not JSON documents.
    WriteFile(Root() + "after.mac", R"({"Events": []} {"Events": []})");
    WriteFile(Root() + "zero.mac", std::string(R"({"Events": []})") + '\0' + "more");
    WriteFile(Root() + "truncated.mac", R"({"Events": [)" + event);
    WriteFile(Root() + "button.mac", R"({"Events": [{"Action":"down","Type":10,"Button":300,"Delay":"5"}]})");
    WriteFile(Root() + "deep.mac", std::string(5000, '[') + std::string(5000, ']'));
    WriteFile(Root() + "over.mac", std::string(CJsonFile::kMaxFileSize + 1, ' '));
    WriteFile(Root() + "empty.mac", "");
    struct Case {
        const char* file;
        MacroImportProblem problem;
        const char* says;
    };
    const Case cases[] = {
        {"fifo.mac", MacroImportProblem::kNotAFile, "fifo.mac: not a file"},
        {"folder.mac", MacroImportProblem::kNotAFile, "folder.mac: not a file"},
        {"missing.mac", MacroImportProblem::kUnreadable, "missing.mac: No such file"},
        {"after.mac", MacroImportProblem::kNotJson, "after.mac: text follows its JSON value"},
        {"zero.mac", MacroImportProblem::kNotJson, "zero.mac: text follows its JSON value"},
        {"truncated.mac", MacroImportProblem::kNotJson, "truncated.mac: not a JSON document"},
        {"deep.mac", MacroImportProblem::kNotJson, "deep.mac: not a JSON document"},
        {"empty.mac", MacroImportProblem::kNotJson, "empty.mac: not a JSON document"},
        {"button.mac", MacroImportProblem::kNotMacroFile, "button.mac: not a macro file (event 0 has a"},
        {"over.mac", MacroImportProblem::kTooLargeToKeep, "over.mac is too large to keep as a macro"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const MacroImportFile file = ReadMacroImport(Root() + c.file);
        EXPECT_EQ(file.problem, c.problem);
        // rfind from position 0 checks only that the message starts with the expected text, so the
        // rest, such as what event 0 has, may vary.
        EXPECT_EQ(MacroImportRefusal(c.file, file).rfind(c.says, 0), 0u) << MacroImportRefusal(c.file, file);
        MacroImportProblem problem = MacroImportProblem::kNone;
        EXPECT_EQ(store_.ImportMacro(Root() + c.file, &problem).index, -1);
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(Snapshot(), before);
    }
}

}  // namespace
}  // namespace r88
