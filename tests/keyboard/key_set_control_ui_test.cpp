// The key-assignment panel on its real layout, driven by the user actions
// the window's dispatcher reports, against a recording page.
#include "keyboard/qt/key_set_control_ui.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "app/layout_tags.h"
#include "keyboard/key_assignment_tables.h"
#include "keyboard/qt/key_set_page.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/ui_fixture.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/skin_loader.h"
#include "ui/texts.h"

namespace r88 {
namespace {

// Always key number 0, since the fake page has only one key.
KeyAssignmentEntry Entry(std::uint8_t type, std::uint8_t p1, std::uint8_t p2) {
    return {0, {type, p1, p2}, 0};
}

// The page as the panel sees it: one key, whatever the panel stores recorded.
class FakePage : public IKeySetPage {
public:
    // A single key; SetUp gives it the A key as both its current and its default code.
    std::vector<KeyAssignmentPair> keys{1};
    // Stays -1 until SelectKey is called, so the panel first sees a page with no key chosen.
    int selected = -1;
    std::vector<KeyAssignmentEntry> stored;
    int refreshes = 0;
    int saves = 0;
    bool deviceTakesKeys = true;
    std::vector<std::string> macros;
    CKeySetControlUI* panel = nullptr;

    const std::vector<KeyAssignmentPair>& KeyList() const override { return keys; }
    int SelectedKey() const override { return selected; }
    // Stores the index and shows that key on the panel. The index is not checked, so only 0 can be
    // used here.
    void SelectKey(int key) override {
        selected = key;
        panel->ShowKey(keys[static_cast<std::size_t>(key)].current,
                       keys[static_cast<std::size_t>(key)].defaults);
    }
    // Records the entry and makes it the selected key's current code, so a later Cancel shows what
    // was stored. A key must be selected before this is called.
    void StoreAssignment(const KeyAssignmentEntry& entry) override {
        stored.push_back(entry);
        keys[static_cast<std::size_t>(selected)].current = entry;
    }
    void RefreshKeyLabels() override { ++refreshes; }
    // Counts the saves. The panel uses the result to decide whether its buttons stay on for
    // another save.
    bool SaveKeysToDevice() override {
        ++saves;
        return deviceTakesKeys;
    }
    std::vector<std::string> MacroNames() const override { return macros; }
};

// The fixture is also the notification handler, so it sees every notification the dispatcher
// raises for the panel.
class KeySetControlTest : public test::SkinTest, public ui::INotifyHandler {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() +
                                                   QStringLiteral("/share/vantiro-r88/lang/en.qm")));
        ui::CSkinLoader loader(&tags_);
        QWidget* root = loader.LoadLayout(QStringLiteral("XML/CustomControlXML/KeySetControl.ui"), &window_);
        ASSERT_NE(root, nullptr) << loader.Error().toStdString();
        panel_ = qobject_cast<CKeySetControlUI*>(root);
        ASSERT_NE(panel_, nullptr);
        (new QVBoxLayout(&window_))->addWidget(panel_);
        // Routes the window's notifications to Notify below.
        dispatcher_ = std::make_unique<ui::CNotifyDispatcher>(&window_, this);
        // Set before any SelectKey call, because SelectKey calls back into the panel.
        page_.panel = panel_;
        page_.keys[0] = {Entry(0x20, 0x00, 0x04), Entry(0x20, 0x00, 0x04)};  // the A key
        panel_->BindControls();
        panel_->SetPage(&page_);
        panel_->SetDeviceKind(kDeviceKindKeyboard);
        panel_->FillMacroList(page_.macros);
        panel_->ShowNoKey();
        // The window is shown last because isVisible stays false for every child until then. The
        // tests rely on it to check which parts of the layout are showing.
        window_.show();
    }

    void TearDown() override { ui::CLanguage::Instance().Load(QString()); }

    // The main window hands the panel every notification of the page.
    void Notify(const ui::Notification& n) override {
        // Counted so that a test can prove showing a key raised no notifications.
        ++notifications_;
        panel_->HandleNotification(n);
    }

    template <class T = QWidget>
    T* Control(const QString& name) {
        // Looked up by object name under the panel. A missing name fails the test and reports the
        // name.
        T* c = ui::FindControl<T>(panel_, name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QComboBox* FunctionCombo() { return Control<QComboBox>(QLatin1String(CKeySetControlUI::kFunctionCombo)); }
    // Returns the function number from the item's data, or -1 when no item is current. The layout
    // numbers its items 0 to 12 in order, so number and index agree.
    int ShownFunction() {
        QComboBox* c = FunctionCombo();
        return c->currentIndex() < 0 ? -1 : c->currentData().toInt();
    }
    QAbstractButton* Option(int k) {
        return Control<QAbstractButton>(QStringLiteral("key_ComBox_check_%1").arg(k));
    }
    // Returns the first of options 0 to 4 that is checked, or -1 when none is.
    int CheckedOption() {
        for (int k = 0; k < 5; ++k)
            if (Option(k)->isChecked()) return k;
        return -1;
    }

    // What a user's choice in a combo reports.
    void Choose(QComboBox* combo, int item) {
        // Sets the combo, then sends the item-select notification a user's choice would raise,
        // with the item index as its data.
        combo->setCurrentIndex(item);
        dispatcher_->Send(ui::event::kItemSelect, combo, static_cast<uintptr_t>(item));
    }
    void ChooseFunction(int number) {
        QComboBox* combo = FunctionCombo();
        Choose(combo, combo->findData(number));
    }
    void Type(const QString& edit, const QString& text) {
        QLineEdit* e = Control<QLineEdit>(edit);
        e->clear();
        // Uses real key clicks, so the edit's input rules apply; the wheel test types a1b2345 and
        // reads back 123.
        QTest::keyClicks(e, text);
    }
    void Click(const char* name) {
        QTest::mouseClick(Control<QAbstractButton>(QLatin1String(name)), Qt::LeftButton);
    }
    void SelectKey(KeyAssignmentEntry current, KeyAssignmentEntry defaults) {
        // Replaces the only key and selects it through the page, which also shows it on the panel.
        page_.keys[0] = {current, defaults};
        page_.SelectKey(0);
    }
    KeyAssignment LastStored() {
        EXPECT_FALSE(page_.stored.empty());
        // Returns an empty code when nothing was stored, so the comparison fails instead of
        // reading an empty vector.
        return page_.stored.empty() ? KeyAssignment{} : page_.stored.back().code;
    }

    CLayoutTagTable tags_;
    QWidget window_;
    CKeySetControlUI* panel_ = nullptr;
    // Declared after window_, so it is destroyed before the window it is attached to.
    std::unique_ptr<ui::CNotifyDispatcher> dispatcher_;
    FakePage page_;
    int notifications_ = 0;
};

TEST_F(KeySetControlTest, TheKeyboardCannotChooseTheDpiAndGunKeyFunctions) {
    QComboBox* combo = FunctionCombo();
    ASSERT_EQ(combo->count(), 13);
    auto* view = qobject_cast<QListView*>(combo->view());
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(model, nullptr);
    for (int i = 0; i < combo->count(); ++i) {
        const int number = combo->itemData(i).toInt();
        EXPECT_EQ(number, i);  // the layout numbers the items in order
        // For the keyboard, functions 4 and 10 are hidden in the list view and disabled in the
        // model, so neither a click nor the arrow keys can reach them.
        const bool hidden = number == 4 || number == 10;
        EXPECT_EQ(view->isRowHidden(i), hidden) << number;
        EXPECT_EQ(model->item(i)->isEnabled(), !hidden) << number;
    }
    // Stepping through the list with the keyboard passes over them.
    SelectKey(Entry(0x30, 0xCD, 0x00), Entry(0x20, 0x00, 0x04));
    combo->setFocus();
    ChooseFunction(3);
    // From function 3 the Down key lands on 5, passing over 4; from 9 it lands on 11, passing over
    // 10.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(ShownFunction(), 5);
    ChooseFunction(9);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(ShownFunction(), 11);

    // For the mouse kind, every item is shown and enabled again.
    panel_->SetDeviceKind(kDeviceKindMouse);
    for (int i = 0; i < combo->count(); ++i) {
        EXPECT_FALSE(view->isRowHidden(i)) << i;
        EXPECT_TRUE(model->item(i)->isEnabled()) << i;
    }
}

TEST_F(KeySetControlTest, WheelAndSwingChoicesAreStoredAsTheirCodes) {
    SelectKey(Entry(0x20, 0x00, 0x04), Entry(0x20, 0x00, 0x04));
    EXPECT_EQ(ShownFunction(), 0);
    ChooseFunction(3);
    // The stacked pages follow the function numbers, so function 3 shows page 3.
    EXPECT_EQ(Control<QStackedWidget>(QLatin1String(CKeySetControlUI::kFunctionTabs))->currentIndex(), 3);
    Type(QStringLiteral("keyset_mousewheel_num_edit"), QStringLiteral("3"));
    Type(QStringLiteral("keyset_mousewheel_delay_edit"), QStringLiteral("17"));
    Type(QStringLiteral("keyset_mousewheel_speed_edit"), QStringLiteral("5"));
    Choose(Control<QComboBox>(QStringLiteral("keyset_mousewheel_combo")), 1);
    // Direction item 1 stores the count 3 as a negative byte, 0xFD (256 - 3), which the label test
    // reads as a downward wheel.
    EXPECT_EQ(LastStored(), (KeyAssignment{0x12, 0x15, 0xFD}));
    // Each store also refreshes the key labels.
    EXPECT_GE(page_.refreshes, 1);

    ChooseFunction(2);
    Type(QStringLiteral("keyset_mouseswing_num_edit"), QStringLiteral("3"));
    Choose(Control<QComboBox>(QStringLiteral("keyset_mouseswing_combo")), 1);
    EXPECT_EQ(LastStored().type, 0x11);
    // For the swing, direction item 1 sets the top bit of the count: 3 | 0x80 = 0x83, which the
    // label test reads as a right swing.
    EXPECT_EQ(LastStored().param2, 0x83);

    // The number boxes take three digits and nothing else.
    Type(QStringLiteral("keyset_mouseswing_num_edit"), QStringLiteral("a1b2345"));
    // Letters are refused and the fourth digit is cut, so a1b2345 becomes 123. The stored byte
    // follows at once: 123 | 0x80.
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("keyset_mouseswing_num_edit"))->text(),
              QStringLiteral("123"));
    EXPECT_EQ(LastStored().param2, 123 | 0x80);
}

TEST_F(KeySetControlTest, ShowingAKeyRaisesNoNotificationAndStoresNothing) {
    page_.macros = {"m0", "m1"};
    panel_->FillMacroList(page_.macros);
    const KeyAssignmentEntry defaults = Entry(0x20, 0x00, 0x04);
    // Shows codes from many functions in turn; the panel must not treat any of them as a user's
    // choice.
    for (const KeyAssignmentEntry& e : {Entry(0x12, 0x15, 0xFD), Entry(0x11, 0x00, 0x83), Entry(0x14, 9, 4),
                                        Entry(0x30, 0xCD, 0x00), Entry(0x40, 0x02, 0x00), Entry(0x70, 1, 2),
                                        Entry(0x71, 0, 7), Entry(0xA0, 0, 0), Entry(0x20, 0x04, 0x00)}) {
        SelectKey(e, defaults);
    }
    // Ctrl+O is shown as a keyboard key with the Ctrl option, not as a shortcut.
    SelectKey(Entry(0x20, 0x01, 0x12), defaults);
    // The code 0x20, mask 0x01, key 0x12 appears under the keyboard-key function, 6, with option 1
    // (Ctrl) checked and O in the key box.
    EXPECT_EQ(ShownFunction(), 6);
    EXPECT_EQ(Control<QStackedWidget>(QLatin1String(CKeySetControlUI::kFunctionTabs))->currentIndex(), 6);
    EXPECT_EQ(CheckedOption(), 1);
    EXPECT_EQ(Control<QLineEdit>(QLatin1String(CKeySetControlUI::kKeyTextEdit))->text(), QStringLiteral("O"));
    // While a key is shown, the assignment layout is visible and the prompt layout is hidden;
    // ShowNoKey swaps them back.
    EXPECT_TRUE(Control(QStringLiteral("keyset_layout"))->isVisible());
    EXPECT_FALSE(Control(QStringLiteral("keytishi_layout"))->isVisible());
    // Showing keys changed the panel's widgets without any notification and without storing
    // anything, and it left the buttons off.
    EXPECT_EQ(notifications_, 0);
    EXPECT_TRUE(page_.stored.empty());
    EXPECT_FALSE(panel_->ButtonsEnabled());

    panel_->ShowNoKey();
    EXPECT_FALSE(Control(QStringLiteral("keyset_layout"))->isVisible());
    EXPECT_TRUE(Control(QStringLiteral("keytishi_layout"))->isVisible());
}

TEST_F(KeySetControlTest, DefaultCancelAndSaveButtons) {
    auto enabled = [this] {
        return std::array<bool, 3>{Control(QLatin1String(CKeySetControlUI::kSaveButton))->isEnabled(),
                                   Control(QLatin1String(CKeySetControlUI::kCancelButton))->isEnabled(),
                                   Control(QLatin1String(CKeySetControlUI::kProSaveButton))->isEnabled()};
    };
    // Covers the Save, Cancel and second save buttons, expected to be all on or all off.
    const std::array<bool, 3> on{true, true, true};
    const std::array<bool, 3> off{false, false, false};
    SelectKey(Entry(0x30, 0xCD, 0x00), Entry(0x20, 0x00, 0x04));
    EXPECT_EQ(enabled(), off);
    // A code whose first byte is 0x30 appears under function 7, with item 1 of the media combo
    // selected.
    EXPECT_EQ(ShownFunction(), 7);

    // Default shows the key's own code and waits for Apply.
    Click(CKeySetControlUI::kDefaultButton);
    // Default shows the default code, the A key under function 0, and turns the buttons on without
    // storing anything.
    EXPECT_EQ(ShownFunction(), 0);
    EXPECT_EQ(enabled(), on);
    EXPECT_TRUE(page_.stored.empty());

    // Cancel shows what the page holds again.
    Click(CKeySetControlUI::kCancelButton);
    // Cancel shows the page's code again, including the media item, and turns the buttons off.
    EXPECT_EQ(ShownFunction(), 7);
    EXPECT_EQ(Control<QComboBox>(QStringLiteral("keyset_media_combo"))->currentIndex(), 1);
    EXPECT_EQ(enabled(), off);
    EXPECT_TRUE(page_.stored.empty());

    Click(CKeySetControlUI::kDefaultButton);
    Click(CKeySetControlUI::kSaveButton);
    // Save stores what is shown, here the default code, and keeps the buttons on for the later
    // write to the device.
    EXPECT_EQ(LastStored(), (KeyAssignment{0x20, 0x00, 0x04}));
    EXPECT_EQ(enabled(), on);

    // A device that does not take the keys: the buttons stay for another save.
    page_.deviceTakesKeys = false;
    Click(CKeySetControlUI::kProSaveButton);
    // The refusing device received one save, and the buttons stay on.
    EXPECT_EQ(page_.saves, 1);
    EXPECT_EQ(enabled(), on);

    page_.deviceTakesKeys = true;
    const int refreshes = page_.refreshes;
    Click(CKeySetControlUI::kProSaveButton);
    EXPECT_EQ(page_.saves, 2);
    EXPECT_EQ(enabled(), off);
    EXPECT_FALSE(panel_->ButtonsEnabled());
    // A taken save turns every button off and refreshes the labels.
    EXPECT_GT(page_.refreshes, refreshes);  // the marks no longer show a pending write
}

TEST_F(KeySetControlTest, CapturedKeysBuildTheKeyboardCode) {
    SelectKey(Entry(0x20, 0x00, 0x04), Entry(0x20, 0x00, 0x04));
    // Outside the keyboard-key function a captured key does nothing.
    panel_->OnCapturedKey(0x18, false);
    EXPECT_TRUE(page_.stored.empty());

    ChooseFunction(6);
    // Choosing the keyboard-key function immediately stores an empty keyboard code: type 0x20, no
    // modifier and no key.
    EXPECT_EQ(LastStored(), (KeyAssignment{0x20, 0x00, 0x00}));
    EXPECT_EQ(CheckedOption(), -1);
    // Right Ctrl takes the Ctrl option, with the left-hand mask.
    panel_->OnCapturedKey(0x1D, true);
    EXPECT_EQ(CheckedOption(), 1);
    EXPECT_EQ(LastStored().param1, 0x01);
    panel_->OnCapturedKey(0x18, false);  // O
    // The modifier stays, and the key byte becomes 0x12: Ctrl+O.
    EXPECT_EQ(LastStored(), (KeyAssignment{0x20, 0x01, 0x12}));
    EXPECT_EQ(Control<QLineEdit>(QLatin1String(CKeySetControlUI::kKeyTextEdit))->text(), QStringLiteral("O"));

    // The user's own option and the clear button.
    QTest::mouseClick(Option(2), Qt::LeftButton);
    // Clicking option 2 changes the mask to 0x02 and keeps the key.
    EXPECT_EQ(LastStored(), (KeyAssignment{0x20, 0x02, 0x12}));
    Click(CKeySetControlUI::kClearButton);
    // Clear empties the key byte and the key box but leaves the mask.
    EXPECT_EQ(LastStored(), (KeyAssignment{0x20, 0x02, 0x00}));
    EXPECT_TRUE(Control<QLineEdit>(QLatin1String(CKeySetControlUI::kKeyTextEdit))->text().isEmpty());

    const std::size_t before = page_.stored.size();
    panel_->OnCapturedKey(0x00, false);  // no key of the table
    // A code with no row in the key table stores nothing.
    EXPECT_EQ(page_.stored.size(), before);
}

TEST_F(KeySetControlTest, AMacroCodeSelectsItsMacroOnlyWhenTheListNamesIt) {
    QComboBox* macro = Control<QComboBox>(QStringLiteral("keyset_macro_combo"));
    QComboBox* mode = Control<QComboBox>(QStringLiteral("keyset_macro_over_combo"));
    ASSERT_EQ(mode->count(), 5);
    const KeyAssignmentEntry code = Entry(0x70, 5, 2);
    // The code's second byte is macro index 5. Five names stop at index 4, so neither combo has a
    // current item. Six names let the macro combo show item 5 and the mode combo show item 2,
    // matching the code's third byte.
    for (int names : {5, 6}) {
        page_.macros.clear();
        for (int i = 0; i < names; ++i) page_.macros.push_back("macro_" + std::to_string(i));
        panel_->FillMacroList(page_.macros);
        SelectKey(code, Entry(0x20, 0x00, 0x04));
        EXPECT_EQ(ShownFunction(), 9);
        EXPECT_EQ(macro->currentIndex(), names == 6 ? 5 : -1) << names;
        EXPECT_EQ(mode->currentIndex(), names == 6 ? 2 : -1) << names;
        EXPECT_FALSE(Control(QStringLiteral("keyset_macro_cycle_layout"))->isVisible());
    }
    // Each item gets the panel's fixed height through its size hint.
    EXPECT_EQ(macro->itemData(0, Qt::SizeHintRole).toSize().height(), CKeySetControlUI::kMacroItemHeight);
    EXPECT_EQ(macro->itemText(5), QStringLiteral("macro_5"));

    // The count item shows the count box and stores a counted play.
    Choose(mode, 4);
    EXPECT_TRUE(Control(QStringLiteral("keyset_macro_cycle_layout"))->isVisible());
    Type(QStringLiteral("keyset_macro_cycle_edit"), QStringLiteral("12"));
    EXPECT_EQ(LastStored(), (KeyAssignment{0x71, 5, 12}));
}

TEST_F(KeySetControlTest, TheTitleNamesTheKeyBeingEditedByItsOwnName) {
    QLabel* title = Control<QLabel>(QLatin1String(CKeySetControlUI::kTitle));
    EXPECT_EQ(title->text(), QStringLiteral("Key assignment"));
    struct Case {
        KeyAssignmentEntry current;
        KeyAssignmentEntry defaults;
        const char* shown;
    };
    // The title names the key by its default code, not its current one. For example, a key whose
    // default is Right Ctrl keeps that name while it is set to a macro.
    const Case cases[] = {
        // Named by what the key is, not by what it was set to send.
        {Entry(0x20, 0x00, 0x04), Entry(0x20, 0x00, 0x04), "Key assignment: A"},
        {Entry(0x70, 0, 0), Entry(0x20, 0x10, 0x00), "Key assignment: Right Ctrl"},
        // A mouse button by the button's name.
        {Entry(0x20, 0x00, 0x04), Entry(0x10, 0x01, 0x00), "Key assignment: Left Button"},
    };
    for (const Case& c : cases) {
        SelectKey(c.current, c.defaults);
        EXPECT_EQ(title->text(), QString::fromUtf8(c.shown));
    }
    // In the user's language, and plain again once no key is selected.
    ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() +
                                               QStringLiteral("/share/vantiro-r88/lang/zh_CN.qm")));
    QCoreApplication::processEvents();  // the language change reaches widgets as a posted event
    // The translated prefix is followed by the key's name, and no English text remains.
    EXPECT_TRUE(title->text().startsWith(QStringLiteral("按键设置：")));
    EXPECT_FALSE(title->text().contains(QStringLiteral("Key assignment")));
    // With no key selected, the title is the bare heading.
    panel_->ShowNoKey();
    EXPECT_EQ(title->text(), QStringLiteral("按键设置"));
}

TEST_F(KeySetControlTest, TheRepeatCaptionGoesWithItsCountWhichStartsAtOne) {
    QWidget* caption = Control(QStringLiteral("keyset_macro_cycle_caption"));
    QWidget* count = Control(QStringLiteral("keyset_macro_cycle_layout"));
    QComboBox* mode = Control<QComboBox>(QStringLiteral("keyset_macro_over_combo"));
    // Macro chosen while there is no macro: no count, and no caption without it.
    SelectKey(Entry(0x20, 0x00, 0x04), Entry(0x20, 0x00, 0x04));
    // Function 9 with an empty macro list shows neither the count box nor its caption.
    ChooseFunction(9);
    EXPECT_FALSE(count->isVisible());
    EXPECT_FALSE(caption->isVisible());

    page_.macros = {"m0"};
    panel_->FillMacroList(page_.macros);
    Choose(Control<QComboBox>(QStringLiteral("keyset_macro_combo")), 0);
    // Mode 4 with a macro picked shows both. The count box starts at 1, and that value is stored
    // at once as the third byte.
    Choose(mode, 4);
    EXPECT_TRUE(count->isVisible());
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("keyset_macro_cycle_edit"))->text(), QStringLiteral("1"));
    EXPECT_EQ(LastStored(), (KeyAssignment{0x71, 0, 1}));  // once, as the box says
    // Leaving the count mode hides the caption along with the box.
    Choose(mode, 0);
    EXPECT_FALSE(caption->isVisible());
}

// Apply with the Macro function and no macro chosen (none recorded, or none
// picked) stores nothing and says what is missing.
TEST_F(KeySetControlTest, ApplyWithTheMacroFunctionAndNoMacroIsRefusedAndSaid) {
    test::CScriptedDialogs dialogs;
    // Dialogs go to the scripted recorder instead of the screen.
    panel_->SetDialogs(&dialogs);
    QComboBox* macro = Control<QComboBox>(QStringLiteral("keyset_macro_combo"));
    QComboBox* mode = Control<QComboBox>(QStringLiteral("keyset_macro_over_combo"));
    // Both cases, no macro recorded and one recorded but none picked, must be refused the same
    // way.
    for (const bool anyMacro : {false, true}) {
        SCOPED_TRACE(anyMacro);
        page_.macros = anyMacro ? std::vector<std::string>{"Burst"} : std::vector<std::string>{};
        panel_->FillMacroList(page_.macros);
        SelectKey(Entry(0x20, 0x00, 0x04), Entry(0x20, 0x00, 0x04));
        ChooseFunction(9);
        dialogs.shown.clear();
        const std::size_t stored = page_.stored.size();
        Click(CKeySetControlUI::kSaveButton);
        // Exactly one message appears, the missing-macro text, and it offers only a confirm
        // button.
        ASSERT_EQ(dialogs.ShownTexts(), QStringList{QLatin1String(CKeySetControlUI::kMacroMissingText)});
        EXPECT_EQ(dialogs.shown[0].buttons, ui::kConfirmOnly);
        EXPECT_EQ(page_.stored.size(), stored);
        // The key keeps the A key code it had before Apply.
        EXPECT_EQ(page_.keys[0].current.code, (KeyAssignment{0x20, 0x00, 0x04}));
    }
    // With a macro picked, Apply stores it and says nothing.
    Choose(macro, 0);
    Choose(mode, 1);
    dialogs.shown.clear();
    Click(CKeySetControlUI::kSaveButton);
    EXPECT_TRUE(dialogs.shown.empty());
    // Macro 0 with mode item 1 stores type 0x70, index 0 and third byte 1.
    EXPECT_EQ(LastStored(), (KeyAssignment{0x70, 0, 1}));
}

// Every name the key tables and the panel show has a text in every language,
// ids with blanks and punctuation included.
TEST_F(KeySetControlTest, EveryKeyAndTableNameHasATextInEveryLanguage) {
    // Collects every text id the tables and the panel can show, plus the swing names and Key_Set.
    // Next comes a check that no combo item still reads as a raw keyset_ id.
    std::vector<QString> ids;
    for (const KeyTableRow& r : kKeyTable) ids.push_back(QString::fromLatin1(r.textId));
    for (const NamedCode& r : kMouseButtonTable) ids.push_back(QString::fromLatin1(r.textId));
    for (const NamedCode& r : kDpiTable) ids.push_back(QString::fromLatin1(r.textId));
    for (const NamedCode& r : kMediaTable) ids.push_back(QString::fromLatin1(r.textId));
    for (const NamedCode& r : kSystemTable) ids.push_back(QString::fromLatin1(r.textId));
    for (const char* id : kEditCommandTable) ids.push_back(QString::fromLatin1(id));
    for (const SpecialLabel& r : kSpecialLabelTable) ids.push_back(QString::fromLatin1(r.textId));
    for (const char* id : {"mouse_key_left_Swing", "mouse_key_right_Swing", "mouse_key_up_Swing",
                           "mouse_key_down_Swing", "Key_Set"})
        ids.push_back(QString::fromLatin1(id));
    // The items the layout names.
    for (QComboBox* combo : panel_->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_NE(combo->itemText(i).left(7), QStringLiteral("keyset_"));

    for (const char* lang : {"en", "zh_CN"}) {
        ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() +
                                                   QStringLiteral("/share/vantiro-r88/lang/") +
                                                   QString::fromLatin1(lang) + QStringLiteral(".qm")));
        // An id that comes back unchanged marks a text missing from that language.
        for (const QString& id : ids) EXPECT_NE(ui::TextOf(id), id) << lang << " lacks " << id.toStdString();
    }
    // zh_CN was loaded last, so this id, blank included, has its Chinese text.
    EXPECT_EQ(ui::TextOf(QStringLiteral("keyboard_key_Print Scr")), QStringLiteral("截屏"));
    // The panel's items follow the language.
    QCoreApplication::processEvents();
    // Once the posted language change has been processed, the media combo's items follow the
    // language too.
    EXPECT_EQ(Control<QComboBox>(QStringLiteral("keyset_media_combo"))->itemText(7), QStringLiteral("静音"));
}

}  // namespace
}  // namespace r88
