// The key-assignment page the keyboard and mouse pages own, on a small page
// built in code with the real key-assignment panel, against a device kind
// that records what the page asks of it.
#include "keyboard/qt/key_assignment_page.h"

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

#include "app/layout_tags.h"
#include "device/qt/orvane_usb_device.h"
#include "keyboard/key_set_panel_model.h"
#include "profile/profile_tabs.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/ui_fixture.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/controls/select_panel_ui.h"
#include "ui/skin_loader.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {
namespace {

// The page under test has this many keys, lights, picture buttons and key-list entries. The first
// test also uses it as the first index past the end of the list.
constexpr int kKeys = 3;

// Builds an entry for key number `key` from a three-byte code, with the last field left at 0.
// MakePage gives every key 0x20, 0x00, 0x04 as both its current and its default code; the label
// test shows that code as the A key.
KeyAssignmentEntry Entry(int key, std::uint8_t type, std::uint8_t p1, std::uint8_t p2) {
    return {static_cast<std::uint16_t>(key), {type, p1, p2}, 0};
}

// A device page whose kind records each call, in order.
class RecordingKindPage : public COrvaneUSBDevice, public IKeyAssignmentKind {
public:
    // GetFunctionTab reports this value. The first test sets it to kLightingTab to check that the
    // selection mark goes away.
    int tab = kKeyTab;
    // When set, TakesAssignment says no. StoreAssignment must then leave both the key list and
    // storedKeys as they were.
    bool refuse = false;
    // WriteKeysToDevice hands this back; each case of the save test puts its own outcome here.
    SavedKeysOutcome outcome;
    // Holds the kind's calls as short strings, in order, so a test can compare the whole sequence
    // at once. AssignmentStored goes to storedKeys instead.
    std::vector<std::string> calls;
    std::vector<int> storedKeys;

    int GetFunctionTab() const override { return tab; }
    bool TakesAssignment(std::size_t key, const KeyAssignmentEntry&) override {
        calls.push_back("takes " + std::to_string(key));
        return !refuse;
    }
    void AssignmentStored(int key) override { storedKeys.push_back(key); }
    // Records "labels, waiting" when writePending is set; in the save test that happens only in
    // the case where the key block was not taken.
    void ShowAssignedLabels(const std::vector<KeyAssignmentPair>&, const std::vector<std::string>&,
                            bool writePending) override {
        calls.push_back(writePending ? "labels, waiting" : "labels");
    }
    SavedKeysOutcome WriteKeysToDevice() override {
        calls.push_back("write");
        return outcome;
    }
    void ShowSavedKeysNote(bool keysTaken) override {
        calls.push_back(keysTaken ? "note" : "note, not taken");
    }
};

// A page of three keys with the real key-assignment panel, its key list
// each key's default, the messages recorded.
struct KeyPage {
    RecordingKindPage page;
    // The recording page serves as both arguments. It is declared first, so it is built before
    // this member and destroyed after it.
    CKeyAssignmentPage keys{page, page};
    test::CScriptedDialogs dialogs;
    CKeySetControlUI* panel = nullptr;
    std::vector<ui::CDeviceKeyButtonUI*> buttons;

    // Returns one entry per picture button, in the order MakePage created them, true where the
    // button is marked.
    std::vector<bool> Marks() const {
        std::vector<bool> marks;
        for (const ui::CDeviceKeyButtonUI* button : buttons) marks.push_back(button->Marked());
        return marks;
    }
};

class KeyAssignmentPageTest : public test::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // The English texts are loaded because the save test compares the macro message word for
        // word.
        ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() +
                                                   QStringLiteral("/share/vantiro-r88/lang/en.qm")));
        ASSERT_TRUE(folder_.isValid());
    }

    void TearDown() override { ui::CLanguage::Instance().Load(QString()); }

    // Creates the three picture buttons, each named key_i with light_i as its user data, before
    // BindPictureButtons runs. It then loads the real panel from its layout and binds the key page
    // as a keyboard kind on the temporary folder.
    std::unique_ptr<KeyPage> MakePage() {
        auto p = std::make_unique<KeyPage>();
        auto* picture = new ui::CSelectPanelUI(&p->page);
        auto* layout = new QVBoxLayout(&p->page);
        layout->addWidget(picture);
        for (int i = 0; i < kKeys; ++i) {
            auto* button = new ui::CDeviceKeyButtonUI(picture);
            button->setObjectName(QStringLiteral("key_%1").arg(i));
            button->setProperty(COrvaneUSBDevice::kUserDataProperty, QStringLiteral("light_%1").arg(i));
            p->buttons.push_back(button);
        }
        ui::CSkinLoader loader(&tags_);
        QWidget* root = loader.LoadLayout(QStringLiteral("XML/CustomControlXML/KeySetControl.ui"), &p->page);
        // This check is non-fatal because gtest's fatal assertions cannot be used in a function
        // that returns a value. A failed load leaves the panel null.
        EXPECT_NE(root, nullptr) << loader.Error().toStdString();
        p->panel = qobject_cast<CKeySetControlUI*>(root);
        layout->addWidget(root);
        p->page.SetLayoutPath(QStringLiteral("XML/DeviceXml/test.ui"));
        p->page.SetKeyCount(kKeys);
        p->page.SetLightCount(kKeys);
        p->page.BindPictureButtons();
        p->keys.Bind(kDeviceKindKeyboard, folder_.path().toStdString());
        p->keys.SetDialogs(&p->dialogs);
        // Current and default start out equal for every key, so any difference a test sees came
        // from the code under test.
        std::vector<KeyAssignmentPair> list;
        for (int i = 0; i < kKeys; ++i)
            list.push_back({Entry(i, 0x20, 0x00, 0x04), Entry(i, 0x20, 0x00, 0x04)});
        p->keys.SetKeyList(list);
        return p;
    }

    CLayoutTagTable tags_;
    QTemporaryDir folder_;
};

TEST_F(KeyAssignmentPageTest, TheSelectedKeyIsMarkedOnTheKeyTabOnly) {
    const std::unique_ptr<KeyPage> p = MakePage();
    ASSERT_NE(p->keys.KeySetPanel(), nullptr);
    EXPECT_EQ(p->keys.KeySetPanel(), p->panel);
    p->keys.SelectKey(1);
    EXPECT_EQ(p->keys.SelectedKey(), 1);
    EXPECT_EQ(p->Marks(), (std::vector<bool>{false, true, false}));
    // A key beyond the list changes nothing.
    p->keys.SelectKey(kKeys);
    p->keys.SelectKey(-1);
    EXPECT_EQ(p->keys.SelectedKey(), 1);
    EXPECT_EQ(p->Marks(), (std::vector<bool>{false, true, false}));
    // On another tab a click means something else: no key is marked.
    p->page.tab = kLightingTab;
    p->keys.MarkSelectedKey();
    EXPECT_EQ(p->Marks(), (std::vector<bool>{false, false, false}));
    p->page.tab = kKeyTab;
    p->keys.MarkSelectedKey();
    EXPECT_EQ(p->Marks(), (std::vector<bool>{false, true, false}));
    // A connection starts without a key.
    p->keys.StartWithoutKey();
    EXPECT_EQ(p->keys.SelectedKey(), -1);
    EXPECT_EQ(p->Marks(), (std::vector<bool>{false, false, false}));
}

TEST_F(KeyAssignmentPageTest, OnlyATakenAssignmentReachesTheKeyList) {
    const std::unique_ptr<KeyPage> p = MakePage();
    // Kept as a copy so that the checks below compare against the entry as it was before any
    // store.
    const KeyAssignmentPair before = p->keys.KeyList()[2];
    // Differs from the key's code only in the third byte: 0x05 instead of 0x04.
    const KeyAssignmentEntry changed = Entry(2, 0x20, 0x00, 0x05);
    // No key selected: the kind is not even asked.
    p->keys.StoreAssignment(changed);
    EXPECT_TRUE(p->page.calls.empty());
    EXPECT_EQ(p->keys.KeyList()[2], before);

    p->keys.SelectKey(2);
    p->page.refuse = true;
    p->keys.StoreAssignment(changed);
    // Selecting a key records nothing, so the only call is the refused question about key 2.
    EXPECT_EQ(p->page.calls, std::vector<std::string>{"takes 2"});
    EXPECT_EQ(p->keys.KeyList()[2], before);
    EXPECT_TRUE(p->page.storedKeys.empty());

    p->page.refuse = false;
    p->keys.StoreAssignment(changed);
    // A taken store replaces only the current code. The default stays, and the kind is told which
    // key was stored.
    EXPECT_EQ(p->keys.KeyList()[2].current, changed);
    EXPECT_EQ(p->keys.KeyList()[2].defaults, before.defaults);
    EXPECT_EQ(p->page.storedKeys, std::vector<int>{2});
}

TEST_F(KeyAssignmentPageTest, TheSaveFollowsWhatTheDeviceTook) {
    struct Case {
        const char* name;
        SavedKeysOutcome outcome;
        bool saved;           // the save's result; the save buttons go off
        bool confirmed;       // the "saved" notice over the window
        const char* message;  // the macro result's message (its count filled in), or none
        std::vector<std::string> calls;
    };
    // The outcome's three values can be read off the cases. A false first value fails the save and
    // leaves the labels waiting. A false second value only drops the saved notice. A nonzero third
    // value, 3 here, brings up the macro message with that count.
    const std::vector<Case> cases = {
        {"all taken", {true, true, 0}, true, true, nullptr, {"write", "note", "labels"}},
        {"a command refused", {true, false, 0}, true, false, nullptr, {"write", "note", "labels"}},
        {"macros too long",
         {true, true, 3},
         true,
         false,
         "The macros do not fit in the device's memory: 3 events too many.",
         {"write", "note", "labels"}},
        {"key block not taken",
         {false, true, 0},
         false,
         false,
         nullptr,
         {"write", "note, not taken", "labels, waiting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh page, so its calls and shown dialogs start empty.
        const std::unique_ptr<KeyPage> p = MakePage();
        p->page.outcome = c.outcome;
        // A changed key waits for the save.
        p->panel->SetButtonsEnabled(true);
        p->buttons[0]->SetShowUnsetImage(true);

        EXPECT_EQ(p->keys.SaveKeysToDevice(), c.saved);
        EXPECT_EQ(p->page.calls, c.calls);
        EXPECT_EQ(p->panel->ButtonsEnabled(), !c.saved);
        EXPECT_EQ(p->buttons[0]->ShowUnsetImage(), !c.saved);
        EXPECT_EQ(ui::CToast::Of(&p->page) != nullptr, c.confirmed);
        if (c.message == nullptr) {
            EXPECT_TRUE(p->dialogs.shown.empty());
        } else {
            ASSERT_EQ(p->dialogs.shown.size(), 1u);
            EXPECT_EQ(p->dialogs.shown[0].text, QString::fromUtf8(c.message));
            EXPECT_FALSE(p->dialogs.shown[0].textIsIdentifier);
        }
    }
}

}  // namespace
}  // namespace r88
