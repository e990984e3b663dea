/*
 * Checks CDeviceProfileList against real files under the fixture's Root(): it seeds a list file
 * and profile documents on disk, runs one list operation, then compares the names in memory, the
 * current index, the list file, the documents and the calls the list made on the device.
 * RecordingDevice records every device call in order, and its loads and restores switches make a
 * load or a factory reset fail on demand. Each setup gives the list its kind, paths and device
 * before Init, in that order. The LostList cases cover a list file that is missing or unreadable
 * and is rebuilt from the documents left in the folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>

#include "platform/trace.h"
#include "profile/device_profile_list.h"
#include "profile_test_env.h"

namespace r88 {
namespace {

// Records what the profile list asks of the device object.
class RecordingDevice : public IProfileDevice {
public:
    // The list names the document to use before each LoadProfile, so pathsId decides which profile
    // the next load reports on.
    void SetDocumentPaths(const std::string& id) override {
        calls.push_back("paths " + id);
        pathsId = id;
    }
    // Returns 1 or 0 depending on the loads predicate. Tests use this to make the load of one
    // identifier fail while the others succeed.
    int LoadProfile() override {
        calls.push_back("load");
        return loads(pathsId) ? 1 : 0;
    }
    // Returns the restores switch without touching any document, so RestoreDefaults on the list
    // can be made to fail on the device side alone.
    bool RestoreDefaults() override {
        calls.push_back("defaults");
        return restores;
    }
    // Each ProfileWrite occasion is recorded as its own string, so a sequence shows whether a
    // select, a reset or a defaults restore reached the hardware.
    void WriteProfileToDevice(ProfileWrite occasion) override {
        calls.push_back(occasion == ProfileWrite::kSelected ? "write selected"
                        : occasion == ProfileWrite::kReset  ? "write reset"
                                                            : "write defaults");
    }
    // The device calls in order. Tests compare whole sequences, so an extra or missing call fails
    // as surely as a wrong one.
    std::vector<std::string> calls;
    std::string pathsId;
    // By default every identifier loads. Tests replace this to fail chosen identifiers.
    std::function<bool(const std::string& id)> loads = [](const std::string&) { return true; };
    bool restores = true;  // whether RestoreDefaults finds a factory section
};

// Fixture that keeps one list, one device and one set of paths. Start may be called again inside a
// test to begin over on a fresh seed.
class ProfileList : public test::ProfileHome {
protected:
    // A list for a device kind on its device folder; names seeds a list file
    // whose profiles have the identifiers id0, id1, ...
    void Start(int kind, const std::string& folderName, const std::vector<std::string>& names = {},
               int select = 0) {
        // The device folder and factory document are looked up by folder name, so the same name
        // always maps to the same files.
        folder = DeviceDataFolder(folderName);
        defaults = DefaultDocumentPath(folderName);
        // With no names, no list file is written and Init decides from what is already on disk. On
        // an empty folder that means a new Profile1.
        if (!names.empty()) {
            Json::Value list;
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string id = "id" + std::to_string(i);
                // Entry i gets the name names[i] and the identifier "id" + i. For {"A","B"} that
                // is A/id0 and B/id1, the identifiers the tests later read back.
                list["profilelist"][static_cast<Json::ArrayIndex>(i)]["profilename"] = names[i];
                list["profilelist"][static_cast<Json::ArrayIndex>(i)]["profileUUID"] = id;
                // Each seeded document is the factory document with only its name and identifier
                // changed, so later checks can expect factory sections such as DPIStages.
                Json::Value doc = file.ReadJson(defaults);
                doc["profilename"] = names[i];
                doc["profileUUID"] = id;
                // Documents are stored as <id>.Json inside the device folder, with the capital J
                // that the list looks for.
                file.WriteJson(folder + id + ".Json", doc);
            }
            // The selection is written as given, even when out of range, so Init's handling of a
            // bad index can be checked.
            list["profileselect"] = select;
            file.WriteJson(folder + "ProfileList.ini", list);
        }
        profiles.SetKind(kind);
        profiles.SetPaths(folder, defaults);
        profiles.SetDevice(&device);
        // Init reads the list and documents and tells the device which document to use.
        profiles.Init();
        // Init's own device calls are dropped, so each assertion sees only the calls made by the
        // operation under test.
        device.calls.clear();
    }
    // Reads the list file back from disk, not from the object, so each check shows what was
    // actually saved.
    Json::Value List() const { return file.ReadJson(folder + "ProfileList.ini"); }
    Json::Value Document(const std::string& id) const { return file.ReadJson(folder + id + ".Json"); }
    // Writes doc outside the device folder and returns its path, giving import and export a file
    // that the list does not own.
    std::string Exported(const std::string& name, const Json::Value& doc) const {
        file.WriteJson(Root() + name, doc);
        return Root() + name;
    }

    std::string folder;
    std::string defaults;
    CJsonFile file;
    RecordingDevice device;
    CDeviceProfileList profiles;
};

// Builds the list by hand with the same calls Start makes, but without clearing device.calls, so
// Init's own calls can be checked.
TEST_F(ProfileList, InitMakesAFirstProfileFromTheFactoryDocumentWithoutLoadingIt) {
    folder = DeviceDataFolder("keyboard");
    profiles.SetKind(kDeviceKeyboard);
    profiles.SetPaths(folder, DefaultDocumentPath("keyboard"));
    profiles.SetDevice(&device);
    profiles.Init();
    // With no list file, Init makes a single profile named Profile1.
    ASSERT_EQ(profiles.Names(), std::vector<std::string>{"Profile1"});
    EXPECT_EQ(profiles.GetCurrentIndex(), 0);
    const std::string id = profiles.GetCurrentProfileId();
    // Init only points the device at the new document. No load and no write reach the hardware.
    EXPECT_EQ(device.calls, std::vector<std::string>{"paths " + id});
    const Json::Value list = List();
    EXPECT_EQ(list["profilelist"][0]["profileUUID"], id);
    // New entries carry a link flag of 0 and an empty profilelinkmame, stored under those exact
    // keys.
    EXPECT_EQ(list["profilelist"][0]["profileislink"], 0);
    EXPECT_EQ(list["profilelist"][0]["profilelinkmame"], "");
    EXPECT_EQ(list["profileselect"], 0);
    const Json::Value doc = Document(id);
    EXPECT_EQ(doc["profilename"], "Profile1");
    // The first document takes its Device section whole from the factory document.
    EXPECT_EQ(doc["Device"], file.ReadJson(DefaultDocumentPath("keyboard"))["Device"]);

    // A kept list comes back with its selection; one out of range selects 0.
    for (const int select : {1, 7}) {
        // Select 1 of two entries is kept. Select 7 is out of range and falls back to index 0.
        Start(kDeviceKeyboard, "keyboard", {"A", "B"}, select);
        EXPECT_EQ(profiles.Names(), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(profiles.GetCurrentIndex(), select == 1 ? 1 : 0);
    }
    EXPECT_EQ(profiles.GetTabRule()->shown[0], std::string("macro_Op_tab"));
}

// Each case seeds names, makes the indexed profile current and runs one operation. The new profile
// must be appended, become current and be saved under the expected name.
TEST_F(ProfileList, NewNamesFollowTheNamingRules) {
    // New picks the lowest free number, compared without regard to case: "profile2" blocks 2, so
    // {Profile1, profile2} gives Profile3, while {Profile2} gives Profile1. Copy appends " copy"
    // until the name is free, case aside: "A" with "a COPY" and "A copy copy" present ends at "A
    // copy copy copy". Case folding covers accented letters such as Été.
    const struct {
        std::vector<std::string> names;
        int current;
        // A pointer to a member function, so New and Copy share one table. It is called through
        // (profiles.*c.op)().
        ProfileOutcome (CDeviceProfileList::*op)();
        std::string expected;
    } cases[] = {
        {{"Profile1", "profile2"}, 0, &CDeviceProfileList::NewProfile, "Profile3"},
        {{"Profile2"}, 0, &CDeviceProfileList::NewProfile, "Profile1"},
        {{"A", "A copy"}, 0, &CDeviceProfileList::CopyProfile, "A copy copy"},
        {{"A", "a COPY", "A copy copy"}, 0, &CDeviceProfileList::CopyProfile, "A copy copy copy"},
        {{"X", "A copy"}, 1, &CDeviceProfileList::CopyProfile, "A copy copy"},
        {{"Été", "ÉTÉ COPY"}, 0, &CDeviceProfileList::CopyProfile, "Été copy copy"},
    };
    for (const auto& c : cases) {
        Start(kDeviceMousePad, "MousePad", c.names, c.current);
        ASSERT_TRUE((profiles.*c.op)().done);
        EXPECT_EQ(profiles.Names().back(), c.expected);
        // The appended profile sits at index names.size(), which is also the saved selection.
        EXPECT_EQ(profiles.GetCurrentIndex(), static_cast<int>(c.names.size()));
        EXPECT_EQ(List()["profilelist"][static_cast<Json::ArrayIndex>(c.names.size())]["profilename"], c.expected);
        EXPECT_EQ(List()["profileselect"], static_cast<int>(c.names.size()));
        EXPECT_EQ(Document(profiles.GetCurrentProfileId())["profilename"], c.expected);
        // A created profile is loaded and then written with the selected occasion, after the
        // device has been pointed at its document.
        EXPECT_EQ(device.calls, (std::vector<std::string>{"paths " + profiles.GetCurrentProfileId(), "load",
                                                          "write selected"}));
    }
    // The copy carries the source document's settings.
    Start(kDeviceMousePad, "MousePad", {"A"});
    // Edits the source document on disk, to show that a copy reads the source file and not the
    // factory document.
    Json::Value source = Document("id0");
    source["Device"][0]["LightInfo"]["Red"] = 17;
    file.WriteJson(folder + "id0.Json", source);
    profiles.CopyProfile();
    EXPECT_EQ(Document(profiles.GetCurrentProfileId())["Device"][0]["LightInfo"]["Red"], 17);

    // An import is named after the profile inside the document, after the
    // file only when that name is empty; a name in use gets "(n)" suffixes
    // that accumulate (A, A(1) there: A(1)(2)).
    const struct {
        // Import naming: the name inside the document, trimmed, comes first. An empty or blank one
        // falls back to the file stem. A taken name gets "(n)" with n counting up: "A" and "A(1)"
        // both taken gives "A(1)(2)". "   " trims to empty, falls back to "Night", which is taken,
        // so the result is "Night(1)".
        std::vector<std::string> names;
        std::string file;
        std::string inside;
        std::string expected;
    } imports[] = {
        {{"A", "A(1)"}, "A.json", "A", "A(1)(2)"},    {{"σοφία"}, "export.json", "ΣΟΦΊΑ", "ΣΟΦΊΑ(1)"},
        {{"P"}, "whatever.json", "Gaming", "Gaming"}, {{"P"}, "Night.json", "", "Night"},
        {{"Night"}, "Night.json", "   ", "Night(1)"}, {{"P"}, "Spaced.json", "  Spaced out ", "Spaced out"},
    };
    for (const auto& c : imports) {
        Start(kDeviceMousePad, "MousePad", c.names);
        Json::Value doc = Document("id0");
        doc["profilename"] = c.inside;
        // The imported file is a seeded document with only its inner name changed, so it always
        // fits the device kind.
        ASSERT_TRUE(profiles.ImportProfile(Exported(c.file, doc)).done) << c.file;
        EXPECT_EQ(profiles.Names().back(), c.expected) << c.file;
        EXPECT_EQ(Document(profiles.GetCurrentProfileId())["profilename"], c.expected) << c.file;
    }
}

// Only id1 fails to load. Select(1) must then fail and leave id0 current.
TEST_F(ProfileList, AProfileThatCannotBeLoadedLeavesThePreviousOneCurrent) {
    Start(kDeviceMousePad, "MousePad", {"A", "B", "C"}, 0);
    device.loads = [](const std::string& id) { return id != "id1"; };
    const auto before = Snapshot(folder);
    // Snapshot holds the folder's files and their contents, so comparing it afterwards proves the
    // failed select wrote nothing.
    EXPECT_FALSE(profiles.Select(1).done);
    EXPECT_EQ(profiles.GetCurrentIndex(), 0);
    EXPECT_EQ(profiles.GetCurrentProfileId(), "id0");
    // The device went back to the previous profile and reloaded it; nothing
    // was written to the hardware or the list.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"paths id1", "load", "paths id0", "load"}));
    // The last document the device was pointed at is id0 again, so later device calls act on the
    // profile still current.
    EXPECT_EQ(device.pathsId, "id0");
    EXPECT_EQ(Snapshot(folder), before);

    device.calls.clear();
    // A successful select loads, writes with the selected occasion and saves its index as
    // profileselect.
    ASSERT_TRUE(profiles.Select(2).done);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"paths id2", "load", "write selected"}));
    EXPECT_EQ(List()["profileselect"], 2);

    // A new profile that cannot be loaded is listed; the previous one stays current.
    device.loads = [](const std::string& id) { return id.rfind("id", 0) == 0; };
    // Only the seeded identifiers start with "id". The identifier generated for a new profile
    // fails this predicate, since id2 stays current below.
    device.calls.clear();
    // The creation counts as done even though the new profile could not be loaded: the entry is
    // still added to the list.
    ASSERT_TRUE(profiles.NewProfile().done);
    const std::string added = profiles.Entries().back().id;
    EXPECT_EQ(profiles.Names(), (std::vector<std::string>{"A", "B", "C", "Profile1"}));
    EXPECT_EQ(profiles.GetCurrentProfileId(), "id2");
    // The device tries the new document, then goes back to id2 and reloads it. No write follows
    // either load.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"paths " + added, "load", "paths id2", "load"}));
    EXPECT_EQ(List()["profilelist"].size(), 4u);
    EXPECT_EQ(List()["profileselect"], 2);
}

// Start with no names leaves one Profile1, and the loop adds until GetCount reaches
// kMaxNewProfiles.
TEST_F(ProfileList, FiftyProfilesStopNewButNotCopyOrImport) {
    Start(kDeviceMousePad, "MousePad");
    // A set, so any identifier produced twice would shrink the count checked below.
    std::set<std::string> ids{profiles.GetCurrentProfileId()};
    while (profiles.GetCount() < kMaxNewProfiles) {
        ASSERT_TRUE(profiles.NewProfile().done);
        ids.insert(profiles.GetCurrentProfileId());
    }
    // Created back to back, often in the same millisecond, yet every
    // profile has an identifier and a document of its own.
    EXPECT_EQ(ids.size(), 50u);
    // Each identifier also has its own document file in the folder.
    for (const std::string& id : ids) EXPECT_TRUE(std::filesystem::exists(folder + id + ".Json")) << id;

    const auto before = Snapshot(folder);
    // At the limit, New is refused before anything is written to the folder.
    EXPECT_FALSE(profiles.NewProfile().done);
    EXPECT_EQ(profiles.GetCount(), 50);
    EXPECT_EQ(Snapshot(folder), before);
    // Copy and Import are not held to the limit and each adds one more, from 50 to 52, both in
    // memory and in the list file.
    EXPECT_TRUE(profiles.CopyProfile().done);
    EXPECT_TRUE(profiles.ImportProfile(Exported("Mine.json", Document(profiles.GetCurrentProfileId()))).done);
    EXPECT_EQ(profiles.GetCount(), 52);
    EXPECT_EQ(List()["profilelist"].size(), 52u);
}

TEST_F(ProfileList, RenameRefusesANameInUseIgnoringCase) {
    // The four seeded names are Profile1, Profile2, äbc and пРОФИЛЬ. Case 0 renames Profile1 to
    // PROFILE1 and succeeds, because only its own name matches. From index 1 the same name clashes
    // with profile 0. ÄBC and Профиль clash after case folding of non-ASCII letters.
    const struct {
        int current;
        std::string name;
        bool done;
        std::string message;
    } cases[] = {
        {1, "PROFILE1", false, kTextNameTaken}, {0, "PROFILE1", true, ""},
        {1, "ÄBC", false, kTextNameTaken},  // profile 0 is "äbc" below
        {1, "Профиль", false, kTextNameTaken},  {1, "Neu", true, ""},
        {1, "", false, kTextNameEmpty},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh seed, so one rename does not affect the next.
        Start(kDeviceMouse, "mouse", {"Profile1", "Profile2", "äbc", "пРОФИЛЬ"}, c.current);
        const auto before = Snapshot(folder);
        const ProfileOutcome outcome = profiles.RenameProfile(c.name);
        // The outcome carries both the flag and a message constant. A refusal must come with the
        // matching text, and a success with an empty one.
        EXPECT_EQ(outcome.done, c.done) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
        const std::string id = "id" + std::to_string(c.current);
        // A rename changes only the name, in the list entry and in the document. Every other key
        // of the document stays as it was.
        if (c.done) {
            EXPECT_EQ(profiles.GetCurrentName(), c.name);
            EXPECT_EQ(List()["profilelist"][c.current]["profilename"], c.name);
            EXPECT_EQ(Document(id)["profilename"], c.name);
            EXPECT_TRUE(Document(id)["Device"][0].isMember("DPIStages"));  // the rest stays
        } else {
            // A refused rename writes nothing to the folder.
            EXPECT_EQ(Snapshot(folder), before);
        }
        // A rename never calls the device, whether it succeeds or not.
        EXPECT_TRUE(device.calls.empty());
    }
}

TEST_F(ProfileList, ANameFindsItsProfileSpeltExactlyFirstThenInAnyCase) {
    // "game" and "Game" both listed: a file edited by hand may hold names
    // that differ only in case, and the exact spelling must win.
    Start(kDeviceKeyboard, "keyboard", {"Profile1", "game", "Game", "пРОФИЛЬ"});
    // An exact spelling is matched first. Only then does the first entry that matches regardless
    // of case count, which is why GAME finds "game" at index 1 ahead of "Game". A prefix such as
    // "Profile" does not match, and an empty name finds nothing (-1).
    const struct {
        std::string name;
        int index;
    } cases[] = {{"Game", 2}, {"game", 1}, {"GAME", 1}, {"профиль", 3}, {"Profile", -1}, {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(profiles.IndexOfName(c.name), c.index) << c.name;
}

// The only profile cannot be deleted. The refusal carries kTextLastProfile and changes no file.
TEST_F(ProfileList, DeleteNeverRemovesTheLastProfile) {
    Start(kDeviceKeyboard, "keyboard", {"A"});
    const auto before = Snapshot(folder);
    const ProfileOutcome refused = profiles.DeleteProfile();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, kTextLastProfile);
    EXPECT_EQ(Snapshot(folder), before);

    // Deleting the first of three removes its document and makes the entry that moves into index 0
    // current. That is B/id1, which is loaded and written.
    Start(kDeviceKeyboard, "keyboard", {"A", "B", "C"}, 0);
    ASSERT_TRUE(profiles.DeleteProfile().done);
    EXPECT_EQ(profiles.Names(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(List()["profileselect"], 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "id0.Json"));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"paths id1", "load", "write selected"}));

    // Deleting the last entry makes the one before it current, because its index no longer exists.
    Start(kDeviceKeyboard, "keyboard", {"A", "B", "C"}, 2);
    ASSERT_TRUE(profiles.DeleteProfile().done);
    EXPECT_EQ(profiles.GetCurrentProfileId(), "id1");
    EXPECT_FALSE(std::filesystem::exists(folder + "id2.Json"));
}

// Builds one document per failure mode: the wrong kind, no identifier, an array instead of an
// object, no Device key, and a file that does not exist.
TEST_F(ProfileList, ImportValidatesTheDocumentForTheDeviceKind) {
    Start(kDeviceMouse, "mouse", {"M"});
    const std::string mouseDoc = Exported("mouse.json", Document("id0"));
    Json::Value keyboard = file.ReadJson(DefaultDocumentPath("keyboard"));
    const std::string keyboardDoc = Exported("board.json", keyboard);
    Json::Value unnamed = keyboard;
    // Without profileUUID the file is not taken as a profile at all, even though its sections fit
    // a keyboard.
    unnamed.removeMember("profileUUID");
    const std::string unnamedDoc = Exported("unnamed.json", unnamed);
    // A JSON array at the top level, not an object.
    const std::string listDoc = Exported("list.json", Json::Value(Json::arrayValue));
    Json::Value noSection = keyboard;
    noSection.removeMember("Device");
    const std::string noSectionDoc = Exported("nosection.json", noSection);
    const std::string padDoc = Exported("pad.json", file.ReadJson(DefaultDocumentPath("MousePad")));

    // A kind mismatch gives kTextImportRefused, while an unreadable or incomplete file gives
    // kTextNotProfile. A mouse pad takes its own factory document but not a keyboard's.
    const struct {
        int kind;
        const char* folderName;
        std::string path;
        bool done;
        std::string message;
    } cases[] = {
        {kDeviceKeyboard, "keyboard", mouseDoc, false, kTextImportRefused},
        {kDeviceMouse, "mouse", keyboardDoc, false, kTextImportRefused},
        {kDeviceKeyboard, "keyboard", unnamedDoc, false, kTextNotProfile},
        {kDeviceKeyboard, "keyboard", listDoc, false, kTextNotProfile},
        {kDeviceKeyboard, "keyboard", noSectionDoc, false, kTextNotProfile},
        {kDeviceKeyboard, "keyboard", Root() + "absent.json", false, kTextNotProfile},
        {kDeviceKeyboard, "keyboard", keyboardDoc, true, ""},
        {kDeviceHeadset, "HD", mouseDoc, false, kTextImportRefused},
        {kDeviceMousePad, "MousePad", keyboardDoc, false, kTextImportRefused},
        {kDeviceMousePad, "MousePad", padDoc, true, ""},
    };
    for (const auto& c : cases) {
        Start(c.kind, c.folderName, {"P"});
        const auto before = Snapshot(Root());
        // Snapshot of the whole root, so a failed import must also leave the source files
        // untouched.
        const ProfileOutcome outcome = profiles.ImportProfile(c.path);
        EXPECT_EQ(outcome.done, c.done) << c.path;
        EXPECT_EQ(outcome.message, c.message) << c.path;
        // A refused import leaves the single seeded profile and every file as it was.
        if (!c.done) {
            EXPECT_EQ(profiles.GetCount(), 1);
            EXPECT_EQ(Snapshot(Root()), before) << c.path;
            continue;
        }
        // The imported document keeps its content under a new name and identifier.
        const std::string id = profiles.GetCurrentProfileId();
        // The saved document equals the source with only its name and identifier replaced.
        Json::Value expected = file.ReadJson(c.path);
        expected["profilename"] = profiles.GetCurrentName();
        expected["profileUUID"] = id;
        EXPECT_EQ(Document(id), expected);
        // The import gets an identifier of its own, never the one stored in the file, so importing
        // the same file twice cannot clash.
        EXPECT_NE(id, file.ReadJson(c.path)["profileUUID"].asString());
    }
}

// Every device kind against every kind's factory document and against
// partial documents: a device takes no document that holds another kind's
// sections, and a mouse takes only a mouse's.
TEST_F(ProfileList, EveryKindTakesOnlyDocumentsOfItsKind) {
    // Reads the factory document for the named device folder.
    const auto factory = [this](const char* folderName) {
        return file.ReadJson(DefaultDocumentPath(folderName));
    };
    // A minimal profile whose only device section is key. It shows which single section decides
    // the kind.
    const auto withSection = [](const char* key, const Json::Value& value) {
        Json::Value doc;
        doc["profilename"] = "P";
        doc["profileUUID"] = "p";
        doc["Device"][0][key] = value;
        return doc;
    };
    Json::Value lightOnly = withSection("LightInfo", Json::Value(Json::objectValue));
    Json::Value keysOnly = withSection("KeyList", Json::Value(Json::arrayValue));
    // SystemStages alone does not decide the kind: a MouseSpeed key points to a mouse, a Key6Flag
    // key to a keyboard.
    Json::Value mouseSystem = withSection("SystemStages", Json::Value(Json::objectValue));
    mouseSystem["Device"][0]["SystemStages"]["MouseSpeed"] = 10;
    Json::Value keyboardSystem = withSection("SystemStages", Json::Value(Json::objectValue));
    keyboardSystem["Device"][0]["SystemStages"]["Key6Flag"] = 1;
    // A keyboard document that also carries EQHzValueInfo mixes two kinds and is taken by none.
    Json::Value mixed = factory("keyboard");
    mixed["Device"][0]["EQHzValueInfo"] = Json::Value(Json::arrayValue);
    // A mouse document still fits without its DPIStages section.
    Json::Value emptyStages = factory("mouse");
    emptyStages["Device"][0].removeMember("DPIStages");
    // An empty Device array has no sections to match, so no kind takes it.
    Json::Value noSection = factory("keyboard");
    noSection["Device"] = Json::Value(Json::arrayValue);

    constexpr int kinds[] = {kDeviceKeyboard, kDeviceMouse, kDeviceMousePad, kDeviceMouseReceiver,
                             kDeviceHeadset};
    // takenBy lists exactly the kinds that accept the document. Every other kind must refuse it,
    // so each case checks all five kinds.
    const struct {
        const char* what;
        Json::Value document;
        std::set<int> takenBy;
    } cases[] = {
        {"keyboard", factory("keyboard"), {kDeviceKeyboard}},
        {"second keyboard model", factory("keyboard5284"), {kDeviceKeyboard}},
        {"mouse", factory("mouse"), {kDeviceMouse, kDeviceMouseReceiver}},
        {"mouse pad", factory("MousePad"), {kDeviceKeyboard, kDeviceMousePad, kDeviceHeadset}},
        {"headset", factory("HD"), {kDeviceHeadset}},
        {"lighting only", lightOnly, {kDeviceKeyboard, kDeviceMousePad, kDeviceHeadset}},
        {"key list only", keysOnly, {kDeviceKeyboard}},
        {"mouse system keys", mouseSystem, {kDeviceMouse, kDeviceMouseReceiver}},
        {"keyboard system keys", keyboardSystem, {kDeviceKeyboard}},
        {"mouse without DPI stages", emptyStages, {kDeviceMouse, kDeviceMouseReceiver}},
        {"keyboard with a headset section", mixed, {}},
        {"no device section", noSection, {}},
    };
    // ProfileDocumentFitsKind is called directly, without any files, for each document and kind
    // pair.
    for (const auto& c : cases)
        for (const int kind : kinds)
            EXPECT_EQ(ProfileDocumentFitsKind(kind, c.document), c.takenBy.count(kind) == 1)
                << c.what << " for kind " << kind;
}

// Edits four headset sections. After the reset only the two custom EQ sections keep their edits.
// MicInValue and EQHzValueInfo return to factory values.
TEST_F(ProfileList, ResetTakesTheFactoryDocumentAndAHeadsetKeepsItsCustomCurves) {
    Start(kDeviceHeadset, "HD", {"Mine"});
    Json::Value doc = Document("id0");
    doc["Device"][0]["CustomEQNameInfo"][0]["Name"] = "Bass";
    // Ten custom curve points with the values 0 to 9, stored under the first custom curve.
    for (int i = 0; i < 10; ++i) doc["Device"][0]["CustomEQHzValueInfo"][0][i]["value"] = i;
    doc["Device"][0]["SystemSetStages"]["MicInValue"] = 3;
    doc["Device"][0]["EQHzValueInfo"][1][0]["value"] = 99;
    file.WriteJson(folder + "id0.Json", doc);

    // A reset replaces the current document from the factory one, keeping the profile's name and
    // identifier.
    ASSERT_TRUE(profiles.ResetProfile().done);
    Json::Value expected = file.ReadJson(defaults);
    expected["profilename"] = "Mine";
    expected["profileUUID"] = "id0";
    // Only these two sections of a headset survive the reset.
    expected["Device"][0]["CustomEQNameInfo"] = doc["Device"][0]["CustomEQNameInfo"];
    expected["Device"][0]["CustomEQHzValueInfo"] = doc["Device"][0]["CustomEQHzValueInfo"];
    EXPECT_EQ(Document("id0"), expected);
    // The identifier is unchanged, so the device is not repointed: it reloads and then writes with
    // the reset occasion.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"load", "write reset"}));

    // Other kinds take the factory document whole.
    Start(kDeviceMousePad, "MousePad", {"Pad"});
    // A stray headset section in a mouse pad profile is dropped by the reset, because the factory
    // document replaces the whole document.
    doc = Document("id0");
    doc["Device"][0]["CustomEQNameInfo"][0]["Name"] = "stray";
    file.WriteJson(folder + "id0.Json", doc);
    profiles.ResetProfile();
    EXPECT_FALSE(Document("id0")["Device"][0].isMember("CustomEQNameInfo"));

    // Without a factory document the profile is kept.
    Start(kDeviceMousePad, "MousePad", {"Pad"});
    // Points the list at a factory document that does not exist, so the reset has nothing to copy
    // from.
    profiles.SetPaths(folder, Root() + "none.Json");
    const auto before = Snapshot(folder);
    // The failed reset leaves the profile document and the list unchanged.
    EXPECT_FALSE(profiles.ResetProfile().done);
    EXPECT_EQ(Snapshot(folder), before);

    // RestoreDefaults goes to the device, not to the document files, and writes with the defaults
    // occasion when the device succeeds.
    EXPECT_TRUE(profiles.RestoreDefaults().done);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"defaults", "write defaults"}));
    // A device without its factory section keeps the profile: nothing is written to it.
    device.calls.clear();
    // The device reports no factory section. The list then stops before any write.
    device.restores = false;
    EXPECT_FALSE(profiles.RestoreDefaults().done);
    EXPECT_EQ(device.calls, std::vector<std::string>{"defaults"});
    // A factory document without a device section is no factory document.
    WriteFile(Root() + "none.Json", R"({"profilename":"x","Device":[]})");
    // A factory document whose Device array is empty is refused like a missing one.
    EXPECT_FALSE(profiles.ResetProfile().done);
    EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(ProfileList, EveryChangeKeepsWhatAnotherProcessDidToTheList) {
    // Another process (r88ctl, say) adds a profile after this one read the list.
    auto addElsewhere = [this] {
        // Adds "Other" with id id9 straight into the list file and gives it a copy of id0's
        // document, after the list object has already read the file.
        Json::Value list = List();
        Json::Value entry;
        entry["profilename"] = "Other";
        entry["profileUUID"] = "id9";
        list["profilelist"].append(entry);
        file.WriteJson(folder + "ProfileList.ini", list);
        file.WriteJson(folder + "id9.Json", Document("id0"));
    };
    // A mouse pad factory document named X, to import into the mouse pad list.
    Json::Value importedDoc = file.ReadJson(DefaultDocumentPath("MousePad"));
    importedDoc["profilename"] = "X";
    const std::string imported = Exported("X.json", importedDoc);
    using Op = std::function<ProfileOutcome(CDeviceProfileList&)>;
    // Each operation must keep Other, which the list object never saw. New entries go after it,
    // and the saved selection must point at the expected current name.
    const struct {
        const char* what;
        Op op;
        std::vector<std::string> names;
        std::string current;
    } cases[] = {
        {"new",
         [](CDeviceProfileList& p) { return p.NewProfile(); },
         {"A", "B", "Other", "Profile1"},
         "Profile1"},
        {"copy",
         [](CDeviceProfileList& p) { return p.CopyProfile(); },
         {"A", "B", "Other", "B copy"},
         "B copy"},
        {"rename", [](CDeviceProfileList& p) { return p.RenameProfile("R"); }, {"A", "R", "Other"}, "R"},
        {"delete", [](CDeviceProfileList& p) { return p.DeleteProfile(); }, {"A", "Other"}, "A"},
        {"import",
         [&](CDeviceProfileList& p) { return p.ImportProfile(imported); },
         {"A", "B", "Other", "X"},
         "X"},
        {"select", [](CDeviceProfileList& p) { return p.Select(0); }, {"A", "B", "Other"}, "A"},
    };
    for (const auto& c : cases) {
        // B (index 1) is current, so copy gives "B copy", rename renames B and delete falls back
        // to A.
        Start(kDeviceMousePad, "MousePad", {"A", "B"}, 1);
        addElsewhere();
        // Each operation must read the list file again before saving. Otherwise Other would be
        // lost or a new entry would take its place.
        ASSERT_TRUE(c.op(profiles).done) << c.what;
        std::vector<std::string> listed;
        const Json::Value list = List();
        for (const Json::Value& e : list["profilelist"]) listed.push_back(e["profilename"].asString());
        EXPECT_EQ(listed, c.names) << c.what;
        EXPECT_EQ(profiles.Names(), c.names) << c.what;
        EXPECT_EQ(profiles.GetCurrentName(), c.current) << c.what;
        // profileselect is checked against the saved order, not the in-memory index, so both must
        // agree after the merge.
        EXPECT_EQ(list["profilelist"][list["profileselect"].asUInt()]["profilename"], c.current) << c.what;
    }

    // Profiles are matched by identifier: another process removed A and
    // renamed B; renaming the current profile renames B, and only B.
    Start(kDeviceMousePad, "MousePad", {"A", "B"}, 1);
    // The list now on disk has moved id1 to the front under a new name and put id9 where A was.
    // id0 is no longer listed.
    Json::Value list;
    list["profilelist"][0]["profilename"] = "B elsewhere";
    list["profilelist"][0]["profileUUID"] = "id1";
    list["profilelist"][1]["profilename"] = "A";
    list["profilelist"][1]["profileUUID"] = "id9";
    list["profileselect"] = 1;
    file.WriteJson(folder + "ProfileList.ini", list);
    // The current profile is found by its identifier id1, not by its old position or name.
    ASSERT_TRUE(profiles.RenameProfile("R").done);
    EXPECT_EQ(profiles.Names(), (std::vector<std::string>{"R", "A"}));
    EXPECT_EQ(List()["profilelist"][0]["profileUUID"], "id1");
    EXPECT_EQ(List()["profilelist"][1]["profilename"], "A");
    // The selection follows id1 to its new position, index 0.
    EXPECT_EQ(List()["profileselect"], 0);
    EXPECT_EQ(Document("id1")["profilename"], "R");
}

TEST_F(ProfileList, ExportWritesTheCurrentDocumentUnchanged) {
    Start(kDeviceKeyboard, "keyboard", {"A", "B"}, 1);
    // Export copies the current profile's document, here id1, without changing any key.
    ASSERT_TRUE(profiles.ExportProfile(Root() + "out.json").done);
    EXPECT_EQ(file.ReadJson(Root() + "out.json"), Document("id1"));

    // A folder that is not there: the failure is reported, not taken for success.
    const ProfileOutcome unwritable = profiles.ExportProfile(Root() + "no/such/folder/out.json");
    // The missing target folder shows up as a failed outcome with kTextExportFailed.
    EXPECT_FALSE(unwritable.done);
    EXPECT_EQ(unwritable.message, kTextExportFailed);

    // With the current document removed, the export has nothing to read and fails without creating
    // the output file.
    std::filesystem::remove(folder + "id1.Json");
    const ProfileOutcome unreadable = profiles.ExportProfile(Root() + "none.json");
    EXPECT_FALSE(unreadable.done);
    EXPECT_EQ(unreadable.message, kTextExportFailed);
    EXPECT_FALSE(std::filesystem::exists(Root() + "none.json"));
}

TEST_F(ProfileList, HostileListEntriesAreRefusedAndNothingOutsideTheFolderChanges) {
    Start(kDeviceKeyboard, "keyboard", {"A"});
    WriteFile(Root() + "victim.Json", "keep me");
    Json::Value list = List();
    // Path-like, absolute, empty and "." identifiers, plus a duplicate of id0. Each is refused
    // when the list is read.
    const char* ids[] = {"../../../victim", "/etc/passwd", "", ".", "id0"};
    for (const char* id : ids) {
        Json::Value entry;
        entry["profilename"] = std::string("bad ") + id;
        entry["profileUUID"] = id;
        list["profilelist"].append(entry);
    }
    // An entry that is a number, not an object.
    list["profilelist"].append(Json::Value(5));
    // A selection that is text, not a number.
    list["profileselect"] = "first";
    // An unknown top-level key, which every later save must carry over.
    list["custom"] = "kept";
    file.WriteJson(folder + "ProfileList.ini", list);

    TraceCapture trace;
    // Init rereads the list file written above.
    profiles.Init();
    EXPECT_EQ(profiles.Names(), std::vector<std::string>{"A"});
    // The refusals are reported through the trace. TraceCapture collects the trace text while it
    // exists.
    EXPECT_TRUE(trace.Contains("refused")) << trace.Text();
    const auto before = Snapshot(Root());
    // New and then Delete force two saves, so the refused entries are also not acted on when the
    // list is written back.
    ASSERT_TRUE(profiles.NewProfile().done);
    ASSERT_TRUE(profiles.DeleteProfile().done);
    const auto after = Snapshot(Root());
    for (const auto& [path, text] : before)
        if (path.rfind(folder, 0) != 0) {
            // Files outside the device folder keep their contents across both operations.
            EXPECT_EQ(after.at(path), text) << path;
        }
    // The traversal entry pointed at victim.Json from inside the folder, and the file is still as
    // it was.
    EXPECT_EQ(ReadFile(Root() + "victim.Json"), "keep me");
    EXPECT_EQ(List()["custom"], "kept");
    // After New and Delete only the valid A entry is saved. The refused entries are dropped from
    // the file.
    EXPECT_EQ(List()["profilelist"].size(), 1u);

    // A list that cannot be read at all is set aside and rebuilt from the
    // document still on disk.
    int setAside = 0;
    // Too deep nesting, a profilelist that is an object, and a file one quote pair over
    // kMaxFileSize. Each counts as unreadable.
    for (const std::string& text : {std::string(1000, '['), std::string("{\"profilelist\": {}}"),
                                    "\"" + std::string(CJsonFile::kMaxFileSize, 'x') + "\""}) {
        WriteFile(folder + "ProfileList.ini", text);
        profiles.Init();
        EXPECT_EQ(profiles.Names(), std::vector<std::string>{"A"});
        EXPECT_EQ(List()["profilelist"].size(), 1u);
        // The first file set aside is ProfileList.ini.unreadable and the next ones get .1, .2, and
        // so on, so each case finds its own file.
        const std::string kept = folder + "ProfileList.ini.unreadable" +
                                 (setAside == 0 ? std::string() : "." + std::to_string(setAside));
        // The file set aside keeps the exact bytes, compared with == so the huge string is not
        // printed.
        EXPECT_TRUE(ReadFile(kept) == text) << kept;
        ++setAside;
    }
}

// Profile documents left on disk, for a list that is lost at start.
class LostList : public ProfileList {
protected:
    // Every LostList case works on the mouse folder.
    void SetUp() override {
        ProfileList::SetUp();
        folder = DeviceDataFolder("mouse");
    }
    // Empties the device folder.
    void Clear() {
        // Removes the whole folder, then asks for the folder again so later writes have a place to
        // go.
        std::filesystem::remove_all(folder);
        folder = DeviceDataFolder("mouse");
    }
    // A document file holding name (none when null) and id, last modified minutesAgo.
    void Put(const std::string& fileName, const Json::Value& name, const Json::Value& id,
             int minutesAgo) const {
        // Starts from the mouse factory document, so each file fits the mouse kind and only name,
        // identifier and file time vary.
        Json::Value doc = file.ReadJson(DefaultDocumentPath("mouse"));
        // The name is removed first, so a null name leaves the document without the key at all.
        doc.removeMember("profilename");
        if (!name.isNull()) doc["profilename"] = name;
        doc["profileUUID"] = id;
        // ASSERT inside a void helper returns only from the helper. The test itself goes on
        // afterwards.
        ASSERT_EQ(file.WriteJson(folder + fileName, doc), 0);
        Age(folder + fileName, minutesAgo);
    }
    // Sets the file time relative to now_, which is fixed for the whole test, so equal minutesAgo
    // values give exactly equal times.
    void Age(const std::string& path, int minutesAgo) const {
        std::filesystem::last_write_time(path, now_ - std::chrono::minutes(minutesAgo));
    }
    // The same setup order as Start, but without seeding and without clearing device.calls.
    void Init() {
        profiles.SetKind(kDeviceMouse);
        profiles.SetPaths(folder, DefaultDocumentPath("mouse"));
        profiles.SetDevice(&device);
        profiles.Init();
    }
    // The identifiers in the saved list file, in order.
    std::vector<std::string> ListedIds() const {
        std::vector<std::string> ids;
        const Json::Value list = List();
        for (const Json::Value& e : list["profilelist"]) ids.push_back(e["profileUUID"].asString());
        return ids;
    }
    // The documents (every file but the list and what was set aside).
    std::map<std::string, std::string> Documents() const {
        // Drops the list and every set-aside copy, since all their names contain
        // "ProfileList.ini".
        std::map<std::string, std::string> docs = Snapshot(folder);
        std::erase_if(docs,
                      [](const auto& f) { return f.first.find("ProfileList.ini") != std::string::npos; });
        return docs;
    }

    // Captured once when the fixture is built, so Age gives stable relative ages.
    const std::filesystem::file_time_type now_ = std::filesystem::file_time_type::clock::now();
};

TEST_F(LostList, IsRebuiltFromTheDocumentsOldestFirstAndATornFileIsKept) {
    // Cut off in the middle of a key. This text must be set aside as it is, not parsed in part.
    const std::string torn = R"({"profilelist":[{"profilename":"Work","profileUUID":"id2"},{"profilena)";
    // Unreadable lists are set aside. A missing list, or a readable one with no entries, is
    // rebuilt in place, and its other keys stay.
    const struct {
        const char* what;
        std::optional<std::string> list;  // none: no list file at all
        bool setAside;
    } cases[] = {
        {"missing", std::nullopt, false},
        {"truncated", torn, true},
        {"garbage", "\177ELF\2\1 garbage", true},
        {"empty file", "", true},
        {"not a list", R"(["Work", "Gaming"])", true},
        // Readable but empty: nothing torn to keep, its other keys stay.
        {"no entries", R"({"profilelist": [], "custom": "kept"})", false},
    };
    // Each case begins from an empty folder, so files set aside earlier do not carry over.
    for (const auto& c : cases) {
        Clear();
        // Neither names nor identifiers sort like the file times; idB and
        // idA share theirs and go by identifier.
        Put("id0.Json", "Gaming", "id0", 40);
        Put("id1.Json", "Aim", "id1", 30);
        Put("id2.Json", "Work", "id2", 50);
        Put("idB.Json", "Alpha", "idB", 10);
        Put("idA.Json", "Zulu", "idA", 10);
        if (c.list) WriteFile(folder + "ProfileList.ini", *c.list);
        const auto documents = Documents();

        // Init finds no usable list, so it rebuilds the list from the documents.
        Init();
        // id2, id0, id1 by file time, then idA before idB. In names that is Work, Gaming, Aim,
        // Zulu, Alpha.
        const std::vector<std::string> ids{"id2", "id0", "id1", "idA", "idB"};
        EXPECT_EQ(profiles.Names(), (std::vector<std::string>{"Work", "Gaming", "Aim", "Zulu", "Alpha"}))
            << c.what;
        EXPECT_EQ(ListedIds(), ids) << c.what;
        EXPECT_EQ(profiles.GetCurrentIndex(), 0) << c.what;
        EXPECT_EQ(List()["profileselect"], 0) << c.what;
        EXPECT_EQ(List()["profilelist"][4]["profileislink"], 0) << c.what;
        EXPECT_EQ(List()["profilelist"][4]["profilelinkmame"], "") << c.what;
        // The oldest profile becomes current and the device is pointed at its document.
        EXPECT_EQ(device.pathsId, "id2") << c.what;
        // Rebuilding reads the documents but never rewrites them, so their contents are the same
        // before and after.
        EXPECT_EQ(Documents(), documents) << c.what;  // the documents are only read
        // Only an unreadable list is set aside. A missing list has nothing to keep, and "no
        // entries" stays in place with its custom key.
        EXPECT_EQ(std::filesystem::exists(folder + "ProfileList.ini.unreadable"), c.setAside) << c.what;
        if (c.setAside) {
            EXPECT_EQ(ReadFile(folder + "ProfileList.ini.unreadable"), *c.list) << c.what;
        } else if (c.list) {
            EXPECT_EQ(List()["custom"], "kept") << c.what;
        }

        // The rebuilt list is the list from now on.
        profiles.Select(2);
        // Select(2) saved id1 as current, and a fresh Init reads the rebuilt file rather than
        // scanning the folder again.
        Init();
        EXPECT_EQ(profiles.GetCurrentProfileId(), "id1") << c.what;
        EXPECT_EQ(ListedIds(), ids) << c.what;
    }
}

TEST_F(LostList, OnlyDocumentsNamingThemselvesAreListedAndWithoutThemProfile1IsMade) {
    // The only valid document: its file stem, "real", equals its profileUUID, and its name is
    // text.
    Put("real.Json", "Real", "real", 5);
    // A file whose identifier does not match its own file name is left out.
    Put("copied.Json", "Copied", "other", 10);  // identifier of another file
    Put("unnamed.Json", Json::Value(), "unnamed", 10);
    // A number as the name, or as the identifier, keeps the file out of the rebuilt list.
    Put("numbered.Json", 5, "numbered", 10);  // the name is no text
    Put("numeric.Json", "Numeric", 7, 10);    // neither is the identifier
    // Only the .Json extension counts. A lowercase .json or another suffix is skipped.
    Put("lower.json", "Lower", "lower", 10);  // not our extension
    Put("device_state.config", "State", "device_state.config", 10);
    WriteFile(folder + "m1.mac", R"({"MacroName":"m1","Guid":"m1","Events":[]})");
    // An array, a torn object and a file past kMaxFileSize all fail to read as a profile.
    WriteFile(folder + "array.Json", R"([{"profilename":"Array","profileUUID":"array"}])");
    WriteFile(folder + "torn.Json", R"({"profilename":"Torn","profileUUID":"torn")");
    WriteFile(folder + "big.Json",
              R"({"profilename":"Big","profileUUID":"big"})" + std::string(CJsonFile::kMaxFileSize, ' '));
    // A directory that carries the extension is not a document.
    std::filesystem::create_directory(folder + "dir.Json");
    WriteFile(Root() + "outside.Json", R"({"profilename":"Link","profileUUID":"link"})");
    // A symbolic link to a file outside the folder is not followed into the list.
    std::filesystem::create_symlink(Root() + "outside.Json", folder + "link.Json");
    // A file named only ".Json" with an empty identifier is also skipped.
    WriteFile(folder + ".Json", R"({"profilename":"Dot","profileUUID":""})");

    Init();
    // Of all these files only real.Json makes it into the rebuilt list.
    EXPECT_EQ(profiles.Names(), std::vector<std::string>{"Real"});
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"real"});

    // With no document left a fresh Profile1 is made, as for a new device;
    // the other files stay as they are.
    std::filesystem::remove(folder + "real.Json");
    // A torn list, to show that it is set aside even when no document is left to rebuild from.
    WriteFile(folder + "ProfileList.ini", "{\"profilelist\": [");
    const auto before = Documents();
    Init();
    // With no valid document left, Init makes Profile1 from the factory document, as on a first
    // start.
    ASSERT_EQ(profiles.Names(), std::vector<std::string>{"Profile1"});
    const std::string id = profiles.GetCurrentProfileId();
    EXPECT_EQ(Document(id)["profilename"], "Profile1");
    // The torn list was kept under the first set-aside name.
    EXPECT_EQ(ReadFile(folder + "ProfileList.ini.unreadable"), "{\"profilelist\": [");
    auto after = Documents();
    // Apart from the new Profile1 document, every remaining file is byte for byte as before.
    after.erase(folder + id + ".Json");
    EXPECT_TRUE(after == before);  // not printed: big.Json is 8 MB
}

TEST_F(LostList, AListSetAsideBeforeIsNeverOverwritten) {
    // One valid document, so each Init rebuilds to the single profile Mine.
    Put("id0.Json", "Mine", "id0", 5);
    WriteFile(folder + "ProfileList.ini.unreadable", "first");
    WriteFile(folder + "ProfileList.ini.unreadable.1", "second");
    // Each unreadable list is set aside under the next free suffix. With .unreadable and .1 taken,
    // "third" goes to .2 and "fourth" to .3.
    for (const char* text : {"third", "fourth"}) {
        WriteFile(folder + "ProfileList.ini", text);
        Init();
        EXPECT_EQ(profiles.Names(), std::vector<std::string>{"Mine"});
    }
    // Files that were set aside earlier keep their contents. A new copy never replaces one.
    EXPECT_EQ(ReadFile(folder + "ProfileList.ini.unreadable"), "first");
    EXPECT_EQ(ReadFile(folder + "ProfileList.ini.unreadable.1"), "second");
    EXPECT_EQ(ReadFile(folder + "ProfileList.ini.unreadable.2"), "third");
    EXPECT_EQ(ReadFile(folder + "ProfileList.ini.unreadable.3"), "fourth");
    // Two Inits make exactly two new copies, so no fifth file appears.
    EXPECT_FALSE(std::filesystem::exists(folder + "ProfileList.ini.unreadable.4"));
}

}  // namespace
}  // namespace r88
