/*
 * Tests the store of shooting patterns. Each gun's bullets are saved as a macro-event file in a
 * device folder. A factory folder is read for any gun without a file of its own. The tests also
 * cover export and import of one gun's file and how selections and typed values are held to their
 * ranges. Each test gets its own folder with device and factory subfolders, and SetUp binds the
 * fixture's store to them. A second store built on the same folders sees only what reached the
 * disk, so the tests use one to check that saves, resets and imports were written.
 */
#include "mouse/shoot_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "macro/macro_records.h"
#include "platform/json_file.h"
#include "tests/profile/test_files.h"

namespace r88 {
namespace {

// A device folder and a factory folder inside a fresh temporary folder.
class ShootStore : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep concurrent runs and tests apart. The folder is
        // removed first in case an earlier run left it behind.
        root_ = std::filesystem::temp_directory_path() /
                ("r88-shoot-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "mouse");
        std::filesystem::create_directories(root_ / "factory");
        // The store is bound before each test; tests that write factory files later bind it again
        // so the store reads those files.
        store_.SetFolders(User(), Factory());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string User() const { return root_.string() + "/mouse/"; }
    std::string Factory() const { return root_.string() + "/factory/"; }
    std::string Other(const char* name) const { return root_.string() + "/" + name; }

    static std::string ReadFile(const std::string& path) { return test::ReadFile(path); }
    static void WriteFile(const std::string& path, const std::string& text) { test::WriteFile(path, text); }
    std::map<std::string, std::string> Snapshot() const { return test::Snapshot(root_.string()); }
    static std::vector<MacroEvent> EventsOf(const std::string& path) {
        return ReadMacroEvents(CJsonFile().ReadJson(path));
    }

    std::filesystem::path root_;
    CShootStore store_;
};

// Bullets are {left, x, up, y, delay}. kRightDown holds the largest amount (255) and the largest
// delay (65535) that the range test shows the store keeps.
const ShootBullet kLeftUp{true, 12, true, 34, 56};
const ShootBullet kRightDown{false, 7, false, 255, 65535};

TEST_F(ShootStore, SavedBulletsComeBackAfterReloadAndExport) {
    store_.SelectGun(1);
    store_.SelectBullet(2);
    ASSERT_TRUE(store_.SaveBullet(kLeftUp));
    store_.SelectBullet(29);
    ASSERT_TRUE(store_.SaveBullet(kRightDown));

    // Every bullet is in the file, so the events before bullet 2 are real
    // events and the bullets keep their places.
    const std::string path = User() + "ShootData_1.Shoot";
    // Gun 1's file is named ShootData_1.Shoot.
    ASSERT_TRUE(IsMacroEventFile(CJsonFile().ReadJson(path)));
    const std::vector<MacroEvent> events = EventsOf(path);
    // Thirty bullets at four events each give 120 events, even though only two bullets were saved.
    ASSERT_EQ(events.size(), 120u);
    // Bullet 2 holds events 8 to 11: a left button press with delay 10, its release, the X move
    // with delay 5, and the Y move carrying the bullet's delay. For kLeftUp both moves use "down";
    // the empty bullet 0 at events[2] uses "up" with amount 0.
    const std::vector<MacroEvent> bullet2(events.begin() + 8, events.begin() + 12);
    EXPECT_EQ(bullet2, (std::vector<MacroEvent>{{"down", kMacroTypeMouseButton, 1, 10},
                                                {"up", kMacroTypeMouseButton, 1, 0},
                                                {"down", kMacroTypeMoveX, 12, 5},
                                                {"down", kMacroTypeMoveY, 34, 56}}));
    EXPECT_EQ(events[2], (MacroEvent{"up", kMacroTypeMoveX, 0, 5}));

    CShootStore reloaded(User(), Factory());
    // The reloaded store reads both bullets back, and gun 0, never saved, stays empty.
    EXPECT_EQ(reloaded.Pattern(1), store_.Pattern(1));
    EXPECT_EQ(reloaded.Pattern(1)[2], kLeftUp);
    EXPECT_EQ(reloaded.Pattern(1)[29], kRightDown);
    EXPECT_EQ(reloaded.Pattern(0), ShootPattern{});

    // Export copies gun 1's events unchanged, and importing the copy writes them into gun 3's
    // file.
    ASSERT_TRUE(store_.ExportGun(Other("out.Shoot")));
    EXPECT_EQ(EventsOf(Other("out.Shoot")), events);
    store_.SelectGun(3);
    ASSERT_TRUE(store_.ImportGun(Other("out.Shoot")));
    EXPECT_EQ(EventsOf(User() + "ShootData_3.Shoot"), events);
}

TEST_F(ShootStore, RefusedImportsChangeNothing) {
    store_.SelectBullet(4);
    ASSERT_TRUE(store_.SaveBullet(kLeftUp));
    // The refused files: text that is not JSON, an array at the root, a null event, a delay that
    // is not a number, a file past kMaxFileSize because of its padding, and one that does not
    // exist.
    WriteFile(Other("text.Shoot"), "not json {");
    WriteFile(Other("array.Shoot"), "[1, 2]");
    WriteFile(Other("holes.Shoot"), R"({"Events": [null, {"Action": "up"}]})");
    WriteFile(Other("delay.Shoot"), R"({"Events": [{"Action": "up", "Delay": "soon"}]})");
    WriteFile(Other("big.Shoot"),
              R"({"Events": [], "pad": ")" + std::string(CJsonFile::kMaxFileSize, 'x') + "\"}");
    // A snapshot of every file under the root shows that a refused import writes nothing at all.
    const auto before = Snapshot();
    for (const char* name :
         {"text.Shoot", "array.Shoot", "holes.Shoot", "delay.Shoot", "big.Shoot", "none.Shoot"}) {
        EXPECT_FALSE(store_.ImportGun(Other(name))) << name;
        EXPECT_EQ(store_.Pattern(0)[4], kLeftUp) << name;
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ShootStore, SelectionAndValuesAreHeldToTheirRanges) {
    struct Select {
        int asked;
        int bullet;
        int gun;
    };
    // Both calls return the selection after clamping. Asking for 7 selects bullet 7 but gun 3, the
    // last gun.
    for (const Select& s : {Select{30, 29, 3}, Select{-1, 0, 0}, Select{7, 7, 3}, Select{100, 29, 3}}) {
        EXPECT_EQ(store_.SelectBullet(s.asked), s.bullet) << s.asked;
        EXPECT_EQ(store_.SelectGun(s.asked), s.gun) << s.asked;
    }
    store_.SelectBullet(0);
    EXPECT_EQ(store_.PreviousBullet(), 0);
    EXPECT_EQ(store_.NextBullet(), 1);
    store_.SelectBullet(29);
    EXPECT_EQ(store_.NextBullet(), 29);
    EXPECT_EQ(store_.PreviousBullet(), 28);

    struct Text {
        const char* text;
        int value;
    };
    // The whole text must be a number. Anything else gives 0, negatives give 0, and anything above
    // the maximum gives the maximum, even a number too long to fit an integer.
    for (const Text& t :
         {Text{"42", 42}, Text{"", 0}, Text{"abc", 0}, Text{"12x", 0}, Text{"-5", 0}, Text{"300", 255},
          Text{"99999999999999999999999", 255}, Text{"-99999999999999999999", 0}})
        EXPECT_EQ(ParseShootValue(t.text, kShootMaxAmount), t.value) << t.text;

    // The selection is now gun 3, bullet 28, from the steps above. On save, x 400 is kept as 255,
    // y -3 as 0, and delay 70000 as 65535.
    ASSERT_TRUE(store_.SaveBullet({true, 400, false, -3, 70000}));
    EXPECT_EQ(CShootStore(User(), Factory()).Pattern(3)[28], (ShootBullet{true, 255, false, 0, 65535}));
}

TEST_F(ShootStore, ResetTakesTheFactoryPatternOrEmptyBullets) {
    // This store uses the factory folder as its device folder, so saving writes the factory file
    // for gun 2.
    CShootStore factory(Factory(), "");
    factory.SelectGun(2);
    factory.SelectBullet(5);
    ASSERT_TRUE(factory.SaveBullet(kRightDown));

    // A gun without a file of its own shows the factory pattern.
    store_.SetFolders(User(), Factory());
    // The fixture's store was bound again, so it reads the factory file written above.
    EXPECT_EQ(store_.Pattern(2)[5], kRightDown);

    // Gun 2 has a factory pattern and gun 0 does not. Reset takes the factory pattern, or 30 empty
    // bullets when there is none, and writes a full file either way. A fresh store confirms the
    // result reached the disk.
    for (int gun : {2, 0}) {
        store_.SelectGun(gun);
        store_.SelectBullet(5);
        ASSERT_TRUE(store_.SaveBullet(kLeftUp));
        ASSERT_TRUE(store_.ResetGun());
        const ShootBullet expected = gun == 2 ? kRightDown : ShootBullet{};
        EXPECT_EQ(store_.Pattern(gun)[5], expected) << gun;
        // Gun 0 has no factory file: its file holds empty bullets, not nothing.
        EXPECT_EQ(EventsOf(User() + ShootFileName(gun)).size(), 120u) << gun;
        EXPECT_EQ(CShootStore(User(), Factory()).Pattern(gun)[5], expected) << gun;
    }
}

TEST_F(ShootStore, BulletsAreReadByPosition) {
    // A hole in an old file must not move the bullets after it.
    Json::Value doc;
    // Eight nulls fill the places of bullets 0 and 1, followed by bullet 2's four events.
    Json::Value& events = doc["Events"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 8; ++i) events.append(Json::Value());
    events.append(MacroEventToJson({"down", kMacroTypeMouseButton, 1, 10}));
    events.append(MacroEventToJson({"up", kMacroTypeMouseButton, 1, 0}));
    events.append(MacroEventToJson({"down", kMacroTypeMoveX, 9, 5}));
    Json::Value y = MacroEventToJson({"up", kMacroTypeMoveY, 8, 0});
    // The Y move's "up" action gives up as false. Together with the X move's "down" (left), this
    // gives {true, 9, false, 8, 77}.
    y["Delay"] = 77;  // a number stands for its decimal text
    events.append(y);
    ASSERT_EQ(CJsonFile().WriteJson(User() + "ShootData_0.Shoot", doc), 0);
    store_.SetFolders(User(), Factory());
    EXPECT_EQ(store_.Pattern(0)[0], ShootBullet{});
    EXPECT_EQ(store_.Pattern(0)[2], (ShootBullet{true, 9, false, 8, 77}));
}

TEST_F(ShootStore, TheShippedFactoryPatternsGiveEveryGunItsBulletsBack) {
    // The program's own default data folder: a reset never empties a gun.
    const std::string shipped = std::string(R88_SOURCE_DIR) + "/data/DefaultData/";
    // The shipped factory folder is used here, so every gun is reset from real data.
    store_.SetFolders(User(), shipped);
    for (int gun = 0; gun < kShootGunCount; ++gun) {
        ASSERT_EQ(store_.SelectGun(gun), gun);
        ASSERT_TRUE(store_.SaveBullet(kLeftUp));
        ASSERT_TRUE(store_.ResetGun()) << gun;
        const ShootPattern& pattern = store_.Pattern(gun);
        // Reset replaced the bullet that was just saved in place of bullet 0.
        EXPECT_NE(pattern[0], kLeftUp) << gun;
        for (const ShootBullet& bullet : pattern) {
            EXPECT_GT(bullet.y, 0) << gun;      // every bullet pulls the pointer
            EXPECT_FALSE(bullet.up) << gun;     // down, against the recoil
            EXPECT_GT(bullet.delay, 0) << gun;  // and waits for the next shot
        }
        // The gun's file is a whole event file, as the editor writes one.
        const Json::Value written = CJsonFile().ReadJson(User() + ShootFileName(gun));
        EXPECT_TRUE(IsMacroEventFile(written)) << gun;
        EXPECT_EQ(EventsOf(User() + ShootFileName(gun)).size(),
                  static_cast<std::size_t>(kShootBulletCount * kShootEventsPerBullet))
            << gun;
        EXPECT_EQ(CShootStore(User(), shipped).Pattern(gun), pattern) << gun;
    }
}

TEST_F(ShootStore, WithoutADeviceFolderNothingIsWritten) {
    // A store without folders refuses saves and resets and shows an empty pattern.
    CShootStore unbound;
    EXPECT_FALSE(unbound.SaveBullet(kLeftUp));
    EXPECT_FALSE(unbound.ResetGun());
    EXPECT_EQ(unbound.Pattern(0), ShootPattern{});
}

}  // namespace
}  // namespace r88
