/*
 * Tests the profile bar by building it from its layout tag into a window whose notification
 * dispatcher forwards clicks and item selections to HandleProfileBarClick and
 * HandleProfileBarItemSelect, as the main window does. Each test runs against a fresh temporary
 * folder. Seed may write a profile list and one document per profile there. Build must come next:
 * it creates the bar, hands it the kind, paths and a RecordingDevice, then runs Init. Scripted
 * dialogs supply the answers, open paths and save paths a user would give. Results are checked in
 * four places: the drop-down, the name box, the files on disk, and the ordered log of calls the
 * bar made on the device.
 */
#include "profile/qt/device_profile_ui.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "app/layout_tags.h"
#include "platform/json_file.h"
#include "profile/device_profile_list.h"
#include "profile/profile_tabs.h"
#include "profile/qt/profile_bar_commands.h"
#include "tests/ui/qt_printers.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/ui_fixture.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {
namespace {

// Records what the profile bar asks of the device object.
class RecordingDevice : public IProfileDevice {
public:
    // Remembers the identifier so that the next LoadProfile can decide whether this profile fails
    // to load.
    void SetDocumentPaths(const std::string& id) override {
        calls << QStringLiteral("paths ") + QString::fromStdString(id);
        pathsId = id;
    }
    // Returns 0 only when the profile the device was last pointed at is the one a test marked
    // unloadable; every other load reports success.
    int LoadProfile() override {
        calls << QStringLiteral("load");
        return pathsId == unloadable ? 0 : 1;
    }
    // Always reports success, so the defaults path in the bar is only ever tested past the point
    // where the device agrees.
    bool RestoreDefaults() override {
        calls << QStringLiteral("defaults");
        return true;
    }
    // Anything other than kSelected or kReset is logged as "write defaults", so the three texts
    // the tests compare against cover every occasion.
    void WriteProfileToDevice(ProfileWrite occasion) override {
        calls << (occasion == ProfileWrite::kSelected ? QStringLiteral("write selected")
                  : occasion == ProfileWrite::kReset  ? QStringLiteral("write reset")
                                                      : QStringLiteral("write defaults"));
    }
    // Log of every call in order; tests compare whole lists, so both the order and the number of
    // calls matter.
    QStringList calls;
    std::string pathsId;
    // Empty by default; tests set it to an identifier such as "id0" before choosing that profile.
    std::string unloadable;  // a profile whose document fails to load
};

// The profile bar built from the real skin inside a window that routes its
// notifications to the bar's handlers as the main window does.
class ProfileBar : public test::SkinTest, public ui::INotifyHandler {
protected:
    // Calls Load with an empty name after every test, so a language loaded by LoadLanguage is not
    // left in place for later tests.
    void TearDown() override { ui::CLanguage::Instance().Load(QString()); }

    // Texts with the file they name are checked in a language.
    static void LoadLanguage(const char* name) {
        // The assertion only leaves this helper; the test's own ASSERT macros stay responsible for
        // stopping it.
        ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() +
                                                   QStringLiteral("/share/vantiro-r88/lang/") +
                                                   QLatin1String(name) + QStringLiteral(".qm")));
    }

    void SetUp() override {
        SkinTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        // The trailing slash is needed because every file name below is built by plain
        // concatenation, as in folder_ + id + ".Json".
        folder_ = dir_.path().toStdString() + "/device/";
        std::filesystem::create_directories(folder_);
    }

    // Writes a list whose profiles have the identifiers id0, id1, ..., each
    // with a copy of the factory document.
    void Seed(const QStringList& names, int select, const char* factory = "keyboard") {
        // For example, Seed({"A", "B"}, 1) writes id0.Json and id1.Json, both read from the
        // factory document, and a list whose profileselect is 1. Files from an earlier Seed in the
        // same test are not removed; only the list file is overwritten.
        Json::Value list;
        for (int i = 0; i < names.size(); ++i) {
            const auto n = static_cast<Json::ArrayIndex>(i);
            const std::string id = "id" + std::to_string(i);
            list["profilelist"][n]["profilename"] = names[i].toStdString();
            list["profilelist"][n]["profileUUID"] = id;
            // The factory document is read again for each profile, so each document starts as a
            // separate copy.
            Json::Value doc = file_.ReadJson(DefaultDocumentPath(factory));
            doc["profilename"] = names[i].toStdString();
            doc["profileUUID"] = id;
            ASSERT_EQ(file_.WriteJson(folder_ + id + ".Json", doc), 0);
        }
        list["profileselect"] = select;
        ASSERT_EQ(file_.WriteJson(folder_ + kProfileListFileName, list), 0);
    }

    // Set-up as the device page does it; the menu is opened unless told not to.
    void Build(int kind, const char* factory = "keyboard", bool openMenu = true) {
        // A second Build in the same test destroys the previous window and bar through the
        // unique_ptr, and bar_ then points at the new one.
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        // The bar is made from its layout tag, as a skin would make it, so the tests also cover
        // that the tag maps to CDeviceProfileUI; the assertion message names whatever class was
        // built instead.
        QWidget* built = CLayoutTagTable().CreateControl(QStringLiteral("DeviceProfileUI"), window_.get());
        bar_ = qobject_cast<CDeviceProfileUI*>(built);
        ASSERT_NE(bar_, nullptr) << (built != nullptr ? built->metaObject()->className() : "nothing built");
        layout->addWidget(bar_);
        // Parented to the window, so the dispatcher is destroyed with it. It sends the bar's
        // notifications to Notify below.
        new ui::CNotifyDispatcher(window_.get(), this);
        // Kind, paths and device are all handed over before Init, because Init reads the list from
        // the folder and points the device at the current profile.
        bar_->SetKind(kind);
        bar_->SetPaths(folder_, DefaultDocumentPath(factory));
        bar_->SetDevice(&device_);
        bar_->Init();
        bar_->SelectTab(1);
        if (openMenu) bar_->ShowMenu(true);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // What Init asked of the device is kept apart, and the live log is emptied, so each test's
        // expectations start from the user's first action.
        initCalls_ = device_.calls;
        device_.calls.clear();
    }

    void Notify(const ui::Notification& n) override {
        // Every notification is recorded as "type:sender", for example
        // "itemselect:device_profile_combo". Only clicks and item selections are passed on to the
        // handlers.
        notes_ << n.type + QLatin1Char(':') + n.SenderName();
        if (n.type == ui::event::kClick) HandleProfileBarClick(*bar_, dialogs_, window_.get(), n.SenderName());
        else if (n.type == ui::event::kItemSelect) HandleProfileBarItemSelect(*bar_, n.SenderName());
    }

    template <class T = QWidget>
    T* Get(const char* name) {
        // EXPECT rather than ASSERT: a missing control is reported while the caller carries on
        // with nullptr, so callers that dereference assert first.
        T* w = ui::FindControl<T>(bar_, QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) {
        auto* button = Get<QAbstractButton>(name);
        ASSERT_NE(button, nullptr);
        // A hidden button would still accept QTest's click, so this check keeps tests from
        // pressing menu buttons a user could not see while the menu is collapsed.
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void TypeName(const QString& text) {
        auto* edit = Get<QLineEdit>(profile_bar::kNameEdit);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Select-all followed by Delete empties the box first, so the typed text replaces the old
        // name instead of being added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QStringList Items() {
        QStringList items;
        auto* combo = Get<QComboBox>(profile_bar::kCombo);
        // A missing drop-down gives an empty list instead of a crash.
        for (int i = 0; combo != nullptr && i < combo->count(); ++i) {
            items << combo->itemText(i);
            // Every item must also carry its own text as its tooltip.
            EXPECT_EQ(combo->itemData(i, Qt::ToolTipRole).toString(), combo->itemText(i));
        }
        return items;
    }
    // The names of the list file, which must mirror the drop-down.
    QStringList ListNames() const {
        QStringList names;
        const Json::Value list = List();
        for (const Json::Value& e : list["profilelist"]) names << QString::fromStdString(e["profilename"].asString());
        return names;
    }
    Json::Value List() const { return file_.ReadJson(folder_ + kProfileListFileName); }
    Json::Value Document(const std::string& id) const { return file_.ReadJson(folder_ + id + ".Json"); }
    bool DocumentExists(const std::string& id) const { return QFile::exists(QString::fromStdString(folder_ + id + ".Json")); }
    std::string Current() const { return bar_->GetCurrentProfileId(); }
    // The three calls a successful choice makes, in this order: point the device at the document,
    // load it, then write it as the selected profile.
    QStringList Loaded(const std::string& id) const {
        return {QStringLiteral("paths ") + QString::fromStdString(id), QStringLiteral("load"),
                QStringLiteral("write selected")};
    }
    // Files for import and export live beside the device folder, not in it, so they never show up
    // as profiles.
    QString TempFile(const char* name) const { return dir_.path() + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir dir_;
    std::string folder_;
    CJsonFile file_;
    std::unique_ptr<QWidget> window_;
    CDeviceProfileUI* bar_ = nullptr;
    RecordingDevice device_;
    // Queued answers, open paths and save paths are used up one per dialog, and every message
    // shown is recorded in it.
    test::CScriptedDialogs dialogs_;
    QStringList notes_;
    QStringList initCalls_;
};

TEST_F(ProfileBar, LayoutBuildsTheBarWithItsControls) {
    // Built with the menu collapsed, so this test only checks that the controls exist, not that
    // they are visible.
    Build(kDeviceKeyboard, "keyboard", false);
    for (const char* name : {profile_bar::kSpreadButton, profile_bar::kAddButton, profile_bar::kDeleteButton,
                             profile_bar::kCopyButton, profile_bar::kExportButton, profile_bar::kImportButton,
                             profile_bar::kResetButton, profile_bar::kRenameButton, profile_bar::kDefaultButton})
        Get<QAbstractButton>(name);
    Get<QComboBox>(profile_bar::kCombo);
    Get<QLineEdit>(profile_bar::kNameEdit);
    // Checkable and auto-exclusive tabs mean that checking one unchecks the others without any
    // code in the bar.
    for (const char* tab : kFunctionTabs) {
        auto* button = Get<QAbstractButton>(tab);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isCheckable() && button->autoExclusive()) << tab;
    }
    // The menu starts collapsed, its buttons with it.
    EXPECT_FALSE(bar_->IsMenuVisible());
    EXPECT_FALSE(Get(profile_bar::kAddButton)->isVisible());
    // This is the SelectTab(1) that Build makes.
    EXPECT_EQ(bar_->GetSelectedTab(), 1);
}

TEST_F(ProfileBar, InitShowsTheRecordedProfileWithoutLoadingItOrNotifying) {
    // An empty folder gets one profile with its document.
    Build(kDeviceKeyboard);
    EXPECT_EQ(Items(), QStringList{"Profile1"});
    EXPECT_EQ(ListNames(), QStringList{"Profile1"});
    EXPECT_TRUE(DocumentExists(Current()));
    EXPECT_EQ(bar_->GetNameEditText(), QStringLiteral("Profile1"));
    // Init only points the device at the document; it does not load it or write it to the device.
    EXPECT_EQ(initCalls_, QStringList{QStringLiteral("paths ") + QString::fromStdString(Current())});

    // This Seed goes into the same folder, so the document made by the first Build stays on disk
    // but is no longer in the list.
    Seed({"Profile1", "Gaming", "Work"}, 2);
    Build(kDeviceKeyboard);
    EXPECT_EQ(Items(), (QStringList{"Profile1", "Gaming", "Work"}));
    EXPECT_EQ(bar_->GetCurrentIndex(), 2);
    EXPECT_EQ(Current(), "id2");
    EXPECT_EQ(bar_->GetNameEditText(), QStringLiteral("Work"));
    EXPECT_EQ(initCalls_, QStringList{"paths id2"});
    // Changes made by code: set-up, selection without announcing, the menu.
    bar_->Select(0, false);
    bar_->ShowMenu(false);
    bar_->SetNameEditText(QStringLiteral("x"));
    // Lets any queued notification arrive before the test asserts that there were none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notes_.isEmpty()) << notes_.join(' ').toStdString();
    EXPECT_EQ(List()["profileselect"].asInt(), 0);
    EXPECT_EQ(device_.calls, QStringList{"paths id0"});
}

TEST_F(ProfileBar, ChoosingAProfileLoadsItAndWritesItToTheDevice) {
    Seed({"Profile1", "Gaming", "Work"}, 0);
    Build(kDeviceKeyboard);
    auto* combo = Get<QComboBox>(profile_bar::kCombo);
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    // A key press on the focused combo makes it emit its activated signal, so the choice goes
    // through the dispatcher and the item-select handler exactly as a user's would.
    QTest::keyClick(combo, Qt::Key_Down);  // the user picks the next profile
    EXPECT_TRUE(notes_.contains(QStringLiteral("itemselect:device_profile_combo")));
    EXPECT_EQ(device_.calls, Loaded("id1"));
    EXPECT_EQ(bar_->GetNameEditText(), QStringLiteral("Gaming"));
    EXPECT_EQ(List()["profileselect"].asInt(), 1);

    // Picking the profile that is current already loads nothing again.
    device_.calls.clear();
    // Index 1 is already current here.
    emit combo->activated(1);
    EXPECT_TRUE(device_.calls.isEmpty()) << device_.calls.join(' ').toStdString();

    // An announced selection by code takes the same way through the window;
    // the device is pointed at the profile only when it loads it.
    notes_.clear();
    device_.calls.clear();
    bar_->Select(2, true);
    EXPECT_EQ(notes_, QStringList{"itemselect:device_profile_combo"});
    EXPECT_EQ(device_.calls, Loaded("id2"));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(List()["profileselect"].asInt(), 2);

    // A profile that cannot be loaded is not chosen: the drop-down, the name
    // box, the list and the device stay with the previous one.
    device_.unloadable = "id0";
    device_.calls.clear();
    QTest::keyClick(combo, Qt::Key_Home);
    // The failed load of id0 is followed by pointing the device back at id2 and loading it again.
    // No write is logged, so the device gets no new profile.
    EXPECT_EQ(device_.calls, (QStringList{"paths id0", "load", "paths id2", "load"}));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(bar_->GetNameEditText(), QStringLiteral("Work"));
    EXPECT_EQ(Current(), "id2");
    EXPECT_EQ(List()["profileselect"].asInt(), 2);

    // A profile another process added shows up with the next choice.
    Json::Value list = List();
    // Only the list entry is written; no id3 document exists, and none is needed for the drop-down
    // to show the name.
    list["profilelist"][3]["profilename"] = "Added";
    list["profilelist"][3]["profileUUID"] = "id3";
    ASSERT_EQ(file_.WriteJson(folder_ + kProfileListFileName, list), 0);
    // Key_Up from index 2 picks index 1. Making that choice re-reads the list file, which brings
    // in the fourth item.
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(Items(), (QStringList{"Profile1", "Gaming", "Work", "Added"}));
    EXPECT_EQ(ListNames(), Items());
    EXPECT_EQ(Current(), "id1");
}

TEST_F(ProfileBar, NewAndCopyAddAProfileAndLoadItOnce) {
    Seed({"Profile1", "profile2"}, 1);
    Build(kDeviceKeyboard);
    // With two profiles present, the new one is named Profile3, appended at index 2, made current
    // and loaded once.
    Click(profile_bar::kAddButton);
    EXPECT_EQ(Items(), (QStringList{"Profile1", "profile2", "Profile3"}));
    EXPECT_EQ(ListNames(), Items());
    EXPECT_EQ(bar_->GetCurrentIndex(), 2);
    EXPECT_EQ(bar_->GetNameEditText(), QStringLiteral("Profile3"));
    const std::string added = Current();
    EXPECT_EQ(Document(added)["profilename"].asString(), "Profile3");
    EXPECT_EQ(device_.calls, Loaded(added));

    // The copy carries the source's content under a new name and identifier.
    Json::Value doc = Document(added);
    // The marker is written straight to disk, so the copy can only carry it if copying reads the
    // source file.
    doc["Marker"] = 7;
    ASSERT_EQ(file_.WriteJson(folder_ + added + ".Json", doc), 0);
    device_.calls.clear();
    Click(profile_bar::kCopyButton);
    EXPECT_EQ(Items().last(), QStringLiteral("Profile3 copy"));
    EXPECT_EQ(bar_->GetCurrentIndex(), 3);
    const std::string copy = Current();
    EXPECT_NE(copy, added);
    EXPECT_EQ(Document(copy)["Marker"].asInt(), 7);
    EXPECT_EQ(Document(copy)["profileUUID"].asString(), copy);
    EXPECT_EQ(device_.calls, Loaded(copy));
    EXPECT_TRUE(dialogs_.shown.empty());
}

// The list starts full at kMaxNewProfiles entries, with P1 current.
TEST_F(ProfileBar, NewStopsAtFiftyProfilesWhileCopyStillAdds) {
    QStringList names;
    for (int i = 1; i <= kMaxNewProfiles; ++i) names << QStringLiteral("P%1").arg(i);
    Seed(names, 0);
    Build(kDeviceKeyboard);
    Click(profile_bar::kAddButton);
    EXPECT_EQ(Items().size(), kMaxNewProfiles);
    // A refused New neither shows a message nor touches the device.
    EXPECT_TRUE(device_.calls.isEmpty());
    Click(profile_bar::kCopyButton);
    EXPECT_EQ(Items().size(), kMaxNewProfiles + 1);
    // Copy ignores the limit and names the copy after the current profile, P1.
    EXPECT_EQ(Items().last(), QStringLiteral("P1 copy"));
}

TEST_F(ProfileBar, RenameTakesTheNameBoxAndRefusesANameInUse) {
    struct Case {
        int current;
        const char* typed;
        QStringList items;     // afterwards
        QStringList messages;  // shown
    };
    // Each row seeds a fresh list, makes profile current selected, types into the name box and
    // presses Rename. Messages are compared as text identifiers. Row four shows that a name
    // differing from an existing one only in a non-ASCII letter's case is treated as in use.
    const Case cases[] = {
        {1, "PROFILE1", {"Profile1", "Profile2"}, {"message_text_5"}},  // another profile's name
        {0, "PROFILE1", {"PROFILE1", "Profile2"}, {}},                  // its own name in other letters
        {1, "  Gaming ", {"Profile1", "Gaming"}, {}},                   // blanks around are dropped
        {1, "PROFILÉ", {"Profile1", "Profile2", "profilé"}, {"message_text_5"}},  // not only ASCII
        {1, "   ", {"Profile1", "Profile2"}, {"profile_name_empty"}},  // no name: refused, and said
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Only the row whose expected list has three names seeds the third profile, "profilé".
        Seed(c.items.size() == 3 ? QStringList{"Profile1", "Profile2", "profilé"}
                                 : QStringList{"Profile1", "Profile2"},
             c.current);
        Build(kDeviceKeyboard);
        dialogs_.shown.clear();
        TypeName(QString::fromUtf8(c.typed));
        Click(profile_bar::kRenameButton);
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(ListNames(), c.items);
        EXPECT_EQ(dialogs_.ShownTexts(), c.messages);
        // Every rename message offers a single confirm button.
        for (const auto& shown : dialogs_.shown) EXPECT_EQ(shown.buttons, ui::kConfirmOnly);
        const std::string id = "id" + std::to_string(c.current);
        // The document's own name always matches the list entry, whether the rename was taken or
        // refused.
        EXPECT_EQ(QString::fromStdString(Document(id)["profilename"].asString()), c.items[c.current]);
        // Renaming never calls the device.
        EXPECT_TRUE(device_.calls.isEmpty());
    }
}

TEST_F(ProfileBar, DeleteAsksFirstAndNeverRemovesTheLast) {
    LoadLanguage("en");
    // The question names the profile it is about.
    auto asked = [](const char* name) {
        // The expected question is the translated text with %1 replaced by the profile name, so
        // the comparison follows the loaded English texts.
        return QStringList{ui::TextOf(QStringLiteral("profile_delete_confirm")).replace("%1", name)};
    };
    ASSERT_TRUE(asked("A")[0].contains(QStringLiteral("“A”"))) << asked("A")[0].toStdString();
    Seed({"A", "B", "C"}, 0);
    Build(kDeviceKeyboard);
    // Cancelled: the profile and its file stay.
    dialogs_.answers = {0};
    Click(profile_bar::kDeleteButton);
    ASSERT_EQ(dialogs_.ShownTexts(), asked("A"));
    EXPECT_EQ(dialogs_.shown[0].buttons, ui::kConfirmCancel);
    EXPECT_EQ(Items(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(DocumentExists("id0"));
    EXPECT_TRUE(device_.calls.isEmpty());

    dialogs_.shown.clear();
    Click(profile_bar::kDeleteButton);  // confirmed
    EXPECT_EQ(dialogs_.ShownTexts(), asked("A"));
    EXPECT_EQ(Items(), (QStringList{"B", "C"}));
    EXPECT_EQ(ListNames(), Items());
    // Deleting removes the profile's document as well as its list entry.
    EXPECT_FALSE(DocumentExists("id0"));
    EXPECT_EQ(List()["profileselect"].asInt(), 0);
    EXPECT_EQ(bar_->GetNameEditText(), QStringLiteral("B"));
    // After A at index 0 is gone, B moves to index 0 and becomes current, and it is loaded once.
    EXPECT_EQ(device_.calls, Loaded("id1"));

    Get<QComboBox>(profile_bar::kCombo)->setFocus();
    // Moves the choice from B to C through the combo, so C is current and loaded before it is
    // deleted.
    QTest::keyClick(Get<QComboBox>(profile_bar::kCombo), Qt::Key_Down);
    dialogs_.shown.clear();
    Click(profile_bar::kDeleteButton);  // "C": its neighbour before it becomes current
    EXPECT_EQ(dialogs_.ShownTexts(), asked("C"));
    EXPECT_EQ(Items(), QStringList{"B"});
    EXPECT_EQ(Current(), "id1");

    // The last one: refused at once, with a word why, and nothing asked.
    device_.calls.clear();
    dialogs_.shown.clear();
    Click(profile_bar::kDeleteButton);
    ASSERT_EQ(dialogs_.ShownTexts(), QStringList{"profile_delete_last"});
    EXPECT_EQ(dialogs_.shown[0].buttons, ui::kConfirmOnly);
    EXPECT_EQ(Items(), QStringList{"B"});
    EXPECT_TRUE(DocumentExists("id1"));
    EXPECT_TRUE(device_.calls.isEmpty());
}

TEST_F(ProfileBar, ResetAndRestoreDefaultsAskFirstAndDoNothingWhenCancelled) {
    LoadLanguage("en");
    struct Case {
        const char* button;
        int answer;
        QStringList calls;
        bool documentReset;
        const char* asked;  // each says what it resets
    };
    // Answer 0 means cancel, and nothing reaches the device. For a confirmed Reset, the device
    // loads the factory state and writes it, and the document loses the marker. A confirmed
    // Restore Defaults leaves the document on disk as it was, with the marker still in it.
    const Case cases[] = {
        {profile_bar::kResetButton, 0, {}, false, kTextConfirmReset},
        {profile_bar::kResetButton, 1, {"load", "write reset"}, true, kTextConfirmReset},
        {profile_bar::kDefaultButton, 0, {}, false, kTextConfirmDefaults},
        {profile_bar::kDefaultButton, 1, {"defaults", "write defaults"}, false, kTextConfirmDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " answered " + std::to_string(c.answer));
        Seed({"Mine", "Other"}, 1);
        // The marker is put into the current profile's document before Build, so a reset can be
        // seen on disk as the marker's absence.
        Json::Value changed = Document("id1");
        changed["Device"][0]["Marker"] = 1;
        ASSERT_EQ(file_.WriteJson(folder_ + "id1.Json", changed), 0);
        Build(kDeviceKeyboard);
        dialogs_.shown.clear();
        dialogs_.answers = {c.answer};
        Click(c.button);
        // The reset names the profile it resets; the defaults are the device's.
        const QString reset = ui::TextOf(QLatin1String(kTextConfirmReset)).replace("%1", "Other");
        const bool isReset = QLatin1String(c.asked) == QLatin1String(kTextConfirmReset);
        ASSERT_EQ(dialogs_.ShownTexts(), QStringList{isReset ? reset : QString::fromLatin1(c.asked)});
        if (isReset) {
            EXPECT_TRUE(reset.contains(QStringLiteral("“Other”"))) << reset.toStdString();
        }
        EXPECT_EQ(dialogs_.shown[0].buttons, ui::kConfirmCancel);
        EXPECT_EQ(device_.calls, c.calls);
        const Json::Value doc = Document("id1");
        // documentReset is true only for a confirmed Reset.
        EXPECT_EQ(doc["Device"][0].isMember("Marker"), !c.documentReset);
        // The name, the identifier and the list survive every case.
        EXPECT_EQ(doc["profilename"].asString(), "Other");
        EXPECT_EQ(doc["profileUUID"].asString(), "id1");
        EXPECT_EQ(Items(), (QStringList{"Mine", "Other"}));
    }
}

TEST_F(ProfileBar, ImportChecksTheDocumentAndAddsItUnderItsOwnName) {
    Seed({"Profile1"}, 0);
    Build(kDeviceKeyboard);
    CJsonFile file;
    const QString mouseDoc = TempFile("Mouse.json");
    // Each file is prepared in the temporary folder and then offered through the open dialog, one
    // case at a time.
    ASSERT_EQ(file.WriteJson(mouseDoc.toStdString(), file.ReadJson(DefaultDocumentPath("mouse"))), 0);
    const QString headsetDoc = TempFile("Headset.json");
    ASSERT_EQ(file.WriteJson(headsetDoc.toStdString(), file.ReadJson(DefaultDocumentPath("HD"))), 0);
    const QString notProfile = TempFile("Notes.json");
    ASSERT_EQ(file.WriteJson(notProfile.toStdString(), Json::Value(Json::objectValue)), 0);
    const QString notJson = TempFile("Picture.json");
    {
        QFile f(notJson);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bytes that are not JSON, so this case checks a parse failure, not a wrong structure.
        f.write("\x89PNG not a document");
    }
    Json::Value keyboard = file.ReadJson(DefaultDocumentPath("keyboard"));
    keyboard["profilename"] = "Elsewhere";
    // The identifier inside the file is not what the profile gets: after the last import, its
    // stored profileUUID is checked to equal the bar's current id.
    keyboard["profileUUID"] = "../../outside";
    keyboard["Marker"] = 3;
    const QString keyboardDoc = TempFile("Exported.json");
    ASSERT_EQ(file.WriteJson(keyboardDoc.toStdString(), keyboard), 0);
    // The same document without a name, saved under the file name Profile1.json, so the import has
    // to fall back to the file's name.
    keyboard["profilename"] = "";
    const QString unnamedDoc = TempFile("Profile1.json");
    ASSERT_EQ(file.WriteJson(unnamedDoc.toStdString(), keyboard), 0);

    struct Case {
        QString path;  // "" cancels the dialog
        QStringList items;
        QStringList messages;
    };
    // The rows run in order and their effects add up, so each expected list includes earlier
    // imports. In the last row, Profile1 already exists, so the name taken from the file becomes
    // Profile1(1).
    const Case cases[] = {
        {QString(), {"Profile1"}, {}},
        {notProfile, {"Profile1"}, {"profile_import_not_profile"}},
        {notJson, {"Profile1"}, {"profile_import_not_profile"}},
        {mouseDoc, {"Profile1"}, {"message_text_9"}},                // a mouse document into a keyboard
        {headsetDoc, {"Profile1"}, {"message_text_9"}},              // and a headset's
        {keyboardDoc, {"Profile1", "Elsewhere"}, {}},                // the name inside
        {unnamedDoc, {"Profile1", "Elsewhere", "Profile1(1)"}, {}},  // none inside: the file's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        dialogs_.shown.clear();
        device_.calls.clear();
        // Exactly one path is queued per click, and the check after the click shows the dialog
        // took it; an empty path stands for a cancelled dialog.
        dialogs_.openPaths = {c.path};
        Click(profile_bar::kImportButton);
        EXPECT_TRUE(dialogs_.openPaths.empty());
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(dialogs_.ShownTexts(), c.messages);
        for (const auto& shown : dialogs_.shown) EXPECT_EQ(shown.buttons, ui::kConfirmOnly);
        // Refused and cancelled imports must not touch the device; the loaded import is checked
        // after the loop.
        if (!c.messages.isEmpty() || c.path.isEmpty()) {
            EXPECT_TRUE(device_.calls.isEmpty());
        }
    }
    // The imported document keeps its content under its new name and identifier.
    const std::string id = Current();
    EXPECT_EQ(bar_->GetCurrentIndex(), 2);
    EXPECT_EQ(device_.calls, Loaded(id));
    const Json::Value doc = Document(id);
    EXPECT_EQ(doc["Marker"].asInt(), 3);
    EXPECT_EQ(doc["profilename"].asString(), "Profile1(1)");
    EXPECT_EQ(doc["profileUUID"].asString(), id);
}

// A pad's page refuses a keyboard's profile (it used to become the pad's
// active profile) and takes its own.
TEST_F(ProfileBar, TheMousePadRefusesAKeyboardProfile) {
    // The pad's list, documents and page are all built from the MousePad factory document.
    Seed({"Pad"}, 0, "MousePad");
    Build(kDeviceMousePad, "MousePad");
    CJsonFile file;
    const QString keyboardDoc = TempFile("Board.json");
    ASSERT_EQ(file.WriteJson(keyboardDoc.toStdString(), file.ReadJson(DefaultDocumentPath("keyboard"))), 0);
    Json::Value pad = file.ReadJson(DefaultDocumentPath("MousePad"));
    pad["profilename"] = "Calm";
    const QString padDoc = TempFile("Pad.json");
    ASSERT_EQ(file.WriteJson(padDoc.toStdString(), pad), 0);

    // A keyboard document is refused on the pad page with the same message the keyboard page uses
    // for a mouse document.
    dialogs_.openPaths = {keyboardDoc};
    Click(profile_bar::kImportButton);
    EXPECT_EQ(dialogs_.ShownTexts(), QStringList{"message_text_9"});
    EXPECT_EQ(Items(), QStringList{"Pad"});
    EXPECT_EQ(Current(), "id0");
    EXPECT_TRUE(device_.calls.isEmpty());

    dialogs_.shown.clear();
    dialogs_.openPaths = {padDoc};
    Click(profile_bar::kImportButton);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(Items(), (QStringList{"Pad", "Calm"}));
    EXPECT_EQ(device_.calls, Loaded(Current()));
}

TEST_F(ProfileBar, ExportSaysWhereItWroteOrThatItFailed) {
    LoadLanguage("en");
    Seed({"Profile1", "Gaming"}, 1);
    Build(kDeviceKeyboard);
    const QString target = TempFile("out.json");
    // One save path is queued for each export click; an empty one cancels the dialog.
    dialogs_.savePaths = {QString()};  // cancelled: nothing said
    Click(profile_bar::kExportButton);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(ui::CToast::Of(window_.get()), nullptr);

    dialogs_.savePaths = {target};
    Click(profile_bar::kExportButton);
    // The exported file matches the current profile's document, id1.
    EXPECT_EQ(file_.ReadJson(target.toStdString()), Document("id1"));
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_TRUE(device_.calls.isEmpty());
    // Nothing on the page changes: a notice names the file, and leaves the focus where it was.
    ui::CToast* toast = ui::CToast::Of(window_.get());
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(toast->text().contains(target)) << toast->text().toStdString();
    EXPECT_EQ(toast->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A folder that is not there: a message names the file; no notice.
    toast->hide();
    const QString nowhere = TempFile("gone/out.json");
    dialogs_.savePaths = {nowhere};
    Click(profile_bar::kExportButton);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    // The failure message is shown as finished text naming the file, not as a text identifier.
    EXPECT_FALSE(dialogs_.shown[0].textIsIdentifier);
    EXPECT_TRUE(dialogs_.shown[0].text.contains(nowhere)) << dialogs_.shown[0].text.toStdString();
    EXPECT_FALSE(toast->isVisible());
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(ProfileBar, ExportOffersTheCurrentProfilesNameAsTheFileName) {
    Seed({"Profile1", "Night FPS"}, 1);
    Build(kDeviceKeyboard);
    // Both dialogs are cancelled; only the suggested names are of interest.
    dialogs_.savePaths = {QString(), QString()};  // both cancelled
    Click(profile_bar::kExportButton);
    // Switches the current profile by code between the two exports, so the second suggestion
    // follows the new current profile.
    bar_->SelectAndLoad(0);
    Click(profile_bar::kExportButton);
    EXPECT_EQ(dialogs_.suggestedNames, (QStringList{QStringLiteral("Night FPS"), QStringLiteral("Profile1")}));
}

TEST_F(ProfileBar, SpreadButtonShowsAndHidesTheProfileMenu) {
    Build(kDeviceKeyboard, "keyboard", false);
    auto* spread = Get<QAbstractButton>(profile_bar::kSpreadButton);
    ASSERT_NE(spread, nullptr);
    QWidget* add = Get(profile_bar::kAddButton);
    // Each click toggles the menu, and the button's check mark and the menu's buttons follow it.
    for (const bool open : {true, false, true}) {
        Click(profile_bar::kSpreadButton);
        EXPECT_EQ(bar_->IsMenuVisible(), open);
        EXPECT_EQ(add->isVisible(), open);
        EXPECT_EQ(spread->isChecked(), open);
    }
    // Opening or closing by code keeps the spread button's check state in step.
    bar_->ShowMenu(false);  // by code: the check mark follows
    EXPECT_FALSE(spread->isChecked());
}

TEST_F(ProfileBar, FunctionTabsFollowTheDeviceKind) {
    struct Case {
        int kind;
        const char* factory;
        QStringList visible;
    };
    // The lists are in kFunctionTabs order, since visible is collected in that order. The receiver
    // kind shows the tabs of both the keyboard and the mouse.
    const Case cases[] = {
        {kDeviceKeyboard, "keyboard", {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab"}},
        {kDeviceMouse, "mouse", {"deng_Op_tab", "key_Op_tab", "system_Op_tab", "cursor_Op_tab"}},
        {kDeviceMousePad, "MousePad", {"deng_Op_tab"}},
        {kDeviceMouseReceiver, "mouse", {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab"}},
        {kDeviceHeadset, "HD", {"deng_Op_tab", "6533_voice_Op_tab", "magic_Op_tab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Build(c.kind, c.factory);
        QStringList visible;
        // isHidden reads the tab's own hidden flag, so a tab counts as shown only when the bar has
        // not hidden it.
        for (const char* tab : kFunctionTabs)
            if (auto* w = Get(tab); w != nullptr && !w->isHidden()) visible << QString::fromLatin1(tab);
        EXPECT_EQ(visible, c.visible);
    }
}

TEST_F(ProfileBar, SelectTabChecksExactlyOneTabOrNone) {
    Build(kDeviceKeyboard);
    // Values outside 1 to 7 check no tab, and GetSelectedTab then gives 0.
    for (const int n : {3, 7, 1, 0, 5, 8, -1}) {
        SCOPED_TRACE(n);
        bar_->SelectTab(n);
        int checked = 0;
        for (std::size_t i = 0; i < kFunctionTabs.size(); ++i) {
            auto* tab = Get<QAbstractButton>(kFunctionTabs[i]);
            if (tab != nullptr && tab->isChecked()) {
                ++checked;
                // The checked tab's name, in capitals, maps back to the number it was selected
                // with.
                EXPECT_EQ(FunctionTabNumber(QString::fromLatin1(kFunctionTabs[i]).toUpper()), n);
            }
        }
        // For example, 3 checks one tab, while 0, 8 and -1 check none.
        EXPECT_EQ(checked, n >= 1 && n <= 7 ? 1 : 0);
        EXPECT_EQ(bar_->GetSelectedTab(), n >= 1 && n <= 7 ? n : 0);
    }
    // Names that are not function tabs map to 0.
    EXPECT_EQ(FunctionTabNumber(QStringLiteral("device_select")), 0);
    QCoreApplication::processEvents();
    // Selecting a tab by code sends no notification.
    EXPECT_TRUE(notes_.isEmpty()) << notes_.join(' ').toStdString();
}

TEST_F(ProfileBar, HandlersClaimOnlyTheBarsControls) {
    Build(kDeviceKeyboard);
    // Names of controls outside the bar return false and change nothing.
    EXPECT_FALSE(HandleProfileBarClick(*bar_, dialogs_, window_.get(), QStringLiteral("closebtn")));
    EXPECT_FALSE(HandleProfileBarItemSelect(*bar_, QStringLiteral("light_combo_modeSelect")));
    EXPECT_EQ(Items().size(), 1);
    // The name is matched without regard to case: the upper-case add button name is claimed and
    // adds a profile, taking the count from 1 to 2.
    EXPECT_TRUE(HandleProfileBarClick(*bar_, dialogs_, window_.get(), QStringLiteral("DEVICE_ADD_BTN")));
    EXPECT_EQ(Items().size(), 2);
    EXPECT_TRUE(HandleProfileBarItemSelect(*bar_, QStringLiteral("Device_Profile_Combo")));
}

TEST_F(ProfileBar, WithoutItsControlsTheBarDoesNothing) {
    // Constructed directly, not from the layout tag, so the bar has no child controls. The same
    // calls must then work without failing and without changing anything.
    CDeviceProfileUI bare;
    bare.SetKind(kDeviceKeyboard);
    bare.SetPaths(folder_, DefaultDocumentPath("keyboard"));
    bare.SetDevice(&device_);
    bare.Init();
    bare.SelectTab(1);
    // With no drop-down there is no index, and the name box text is empty.
    EXPECT_EQ(bare.GetCurrentIndex(), -1);
    EXPECT_EQ(bare.GetNameEditText(), QString());
    EXPECT_FALSE(bare.IsMenuVisible());
    EXPECT_EQ(bare.GetSelectedTab(), 0);
    const QStringList before = ListNames();
    // Each name is still claimed by the handler, but with no controls nothing is added, asked or
    // written.
    for (const char* name : {profile_bar::kAddButton, profile_bar::kCopyButton, profile_bar::kDeleteButton,
                             profile_bar::kImportButton, profile_bar::kExportButton, profile_bar::kResetButton,
                             profile_bar::kDefaultButton, profile_bar::kRenameButton, profile_bar::kSpreadButton})
        EXPECT_TRUE(HandleProfileBarClick(bare, dialogs_, nullptr, QString::fromLatin1(name))) << name;
    EXPECT_TRUE(HandleProfileBarItemSelect(bare, QString::fromLatin1(profile_bar::kCombo)));
    // Rename reports that it was not done.
    EXPECT_FALSE(bare.RenameProfile(QStringLiteral("x")).done);
    EXPECT_EQ(ListNames(), before);
    EXPECT_TRUE(dialogs_.shown.empty());
    // Init still points the device at the current profile, and that is the only call the device
    // gets.
    EXPECT_EQ(device_.calls, QStringList{"paths " + QString::fromStdString(bare.GetCurrentProfileId())});
}

}  // namespace
}  // namespace r88
