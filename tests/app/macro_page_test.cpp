// The macro tab of the keyboard's page in the main window: the editor driven
// by notifications as a user's clicks send them, recording through the hook
// messages, the row menu's commands, and what ends a recording.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <QMenu>
#include <fstream>

#include "app/desktop_input_source.h"
#include "app/device_hook.h"
#include "app/device_manager.h"
#include "app/macro_recording_host.h"
#include "app/main_wnd.h"
#include "device/hid_command_set.h"
#include "device/qt/device_option_ui.h"
#include "keyboard/key_assignment_tables.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "lighting/qt/logo_tool_tip.h"
#include "macro/macro_store.h"
#include "macro/qt/macro_control_ui.h"
#include "platform/json_file.h"
#include "platform/window_messages.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "tests/app/emulated_window_test.h"
#include "tests/ui/wait.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/texts.h"

namespace r88 {
namespace {

using sim::SimMemory;

constexpr int kWaitMs = 5000;
constexpr int kMacroTab = 3;
constexpr std::uint32_t kScanA = 0x1E;
constexpr std::uint32_t kScanB = 0x30;

// Fixture for the macro tab: it drives the keyboard page on the emulated bus and reads the results
// back from the device folder's macro files and the emulated board's macro memory.
class MacroPageTest : public test::EmulatedWindowTest {
protected:
    // The static_cast relies on the keyboard row's device being a COrvaneKeyboardDevice; every
    // test calls Connect first, and Connect asserts that the macro panel exists before anything
    // else uses it.
    COrvaneKeyboardDevice& Keyboard() { return static_cast<COrvaneKeyboardDevice&>(Device(kKeyboardRow)); }
    CMacroControlUI& Panel() { return *Keyboard().MacroPanel(); }
    CMacroEditor& Editor() { return Panel().Editor(); }

    // The order matters: plug the board, wait for the light-frame timer so the page is live, then
    // switch to the macro tab, and only then give the panel its clock. A test that skips this
    // finds no MacroPanel.
    void Connect() {
        bus_->Plug(board_);
        ASSERT_TRUE(test::WaitUntil(
            [&] { return Item(kKeyboardRow).TimerActive(CDeviceOptionUI::kTimerLightFrame); }, kWaitMs));
        ASSERT_NE(Keyboard().MacroPanel(), nullptr);
        Keyboard().SetFunctionTab(kMacroTab);
        ASSERT_EQ(wnd_->SelectedDevice(), &Keyboard());
        // The panel reads time from now_ instead of a real clock, so recorded delays depend only
        // on how much a test adds to now_.
        Panel().SetClock([this] { return now_; });
    }

    // A user action on a control of the keyboard's page.
    void Notify(const QString& type, const char* name) {
        QWidget* control = ui::FindControl(&Keyboard(), QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        // The notification goes through the control's dispatcher as a user's click would send it,
        // so no mouse event or visible window is needed.
        ui::CNotifyDispatcher::For(control)->Send(type, control);
    }
    void Click(const char* name) { Notify(ui::event::kClick, name); }
    template <class T = QWidget>
    T* Control(const char* name) {
        return ui::FindControl<T>(&Keyboard(), QString::fromLatin1(name));
    }

    // A key as the hook hands it over while recording.
    void Key(unsigned message, std::uintptr_t wParam, std::uint32_t scan, bool extended = false) {
        HookKeyRecord record;
        record.scanCode = scan;
        record.flags = extended ? HookKeyRecord::kExtended : 0;
        // The record lives on the stack and is passed by address as the message's last argument;
        // it is valid only because HandleMessage handles it before returning.
        wnd_->HandleMessage(message, wParam, reinterpret_cast<intptr_t>(&record));
    }
    void Menu(const char* command) {
        MenuCommand c{QString::fromLatin1(command)};
        // The command name travels by address in the same way, so the menu command is known by
        // name rather than by position.
        wnd_->HandleMessage(kMsgMenuCommand, 0, reinterpret_cast<intptr_t>(&c));
    }

    std::string Folder() { return DeviceDataFolder("keyboard"); }
    // Each call builds a fresh store over the same folder, so it reads what is on disk now and not
    // an editor copy.
    std::vector<MacroEvent> SavedEvents(int index) { return CMacroStore(Folder()).LoadMacroEvents(index); }
    QWidget* Strip() { return ui::FindControl(wnd_.get(), QString::fromLatin1(strip::kStripLayout)); }

    // Each test gets its own emulated keyboard, which stays unplugged until Connect.
    std::shared_ptr<sim::EmulatedDevice> board_ = sim::MakeEmulatedKeyboard();
    // Recorded delays are differences between clock readings. With this start, the first test's
    // presses at 1000, 1120 and 1150 give delays of 120 and 30.
    std::int64_t now_ = 1000;
};

TEST_F(MacroPageTest, AddRenameRecordReorderAndSaveReachTheBoardsMacroMemory) {
    Connect();
    Click("macro_btn_name_add");
    ASSERT_EQ(Editor().Macros().size(), 1u);
    Control<QLineEdit>("macro_edit_macroname")->setText(QStringLiteral("Combo"));
    Click("macro_btn_name_edit");
    EXPECT_EQ(CMacroStore(Folder()).LoadMacroList()[0].name, "Combo");

    // Starting a recording installs the hook and disables the device strip and the profile bar
    // until the recording stops.
    Click("macro_btn_starredio");
    ASSERT_TRUE(wnd_->Hook().Installed());
    EXPECT_EQ(wnd_->Hook().Mode(), 4);
    EXPECT_FALSE(Strip()->isEnabled());
    EXPECT_FALSE(Keyboard().ProfileBar()->isEnabled());

    Key(kMsgHookKeyKbMacro, kHookKeyDown, kScanA);
    now_ += 120;
    // A second key-down of the same key with no key-up in between adds no row: five messages end
    // up as four rows.
    Key(kMsgHookKeyKbMacro, kHookKeyDown, kScanA);  // the key's auto-repeat
    Key(kMsgHookKeyKbMacro, kHookKeyUp, kScanA);
    now_ += 30;
    Key(kMsgHookKeyKbMacro, kHookKeyDown, kScanB);
    Key(kMsgHookKeyKbMacro, kHookKeyUp, kScanB);
    EXPECT_EQ(Control<QListWidget>(CMacroControlUI::kActionList)->count(), 4);

    // A snapshot taken before the stop, so the test can show that stopping writes only the file
    // and leaves the board's memory as it was.
    const std::vector<uint8_t> held = board_->Memory(SimMemory::kMacro);
    Click("macro_btn_stopredio");
    EXPECT_FALSE(wnd_->Hook().Installed());
    EXPECT_TRUE(Strip()->isEnabled());
    EXPECT_TRUE(Keyboard().ProfileBar()->isEnabled());
    // Each event carries the time until the next one. The A down waits 120 before its up, the up
    // waits 30 before the B down, and B's down and up come at the same instant, so both get 0.
    const std::vector<MacroEvent> recorded = {{"down", kMacroTypeKey, 0x04, 120},
                                              {"up", kMacroTypeKey, 0x04, 30},
                                              {"down", kMacroTypeKey, 0x05, 0},
                                              {"up", kMacroTypeKey, 0x05, 0}};
    EXPECT_EQ(SavedEvents(0), recorded);
    // The stop saved the file only; the key panel's save writes the image as the board keeps it.
    EXPECT_EQ(board_->Memory(SimMemory::kMacro), held);
    Keyboard().SaveKeysToDevice();
    // A result of 0 means the image fits the capacity; only then is it compared with the board.
    const MacroImage image = CMacroStore(Folder()).BuildMacroImage(Keyboard().Protocol().MacroCapacity());
    ASSERT_EQ(image.result, 0);
    const std::vector<uint8_t> memory = board_->Memory(SimMemory::kMacro);
    ASSERT_GE(memory.size(), image.bytes.size());
    // Only the image's length is compared, because the board's memory region may be longer than
    // the image.
    EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.end(), memory.begin()));

    // Moved to the top and saved: the file follows the rows.
    Editor().SelectRow(2);
    Click("macro_btn_uptop");
    Click("macro_btn_save");
    const std::vector<MacroEvent> moved = SavedEvents(0);
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_EQ(moved[0], recorded[2]);
    EXPECT_EQ(moved[1], recorded[0]);
}

TEST_F(MacroPageTest, ExportOffersTheSelectedMacrosNameAsTheFileName) {
    Connect();
    Click("macro_btn_name_add");
    Click("macro_btn_name_add");
    // Empty paths stand for cancelled save dialogs; the scripted dialogs still record the name
    // each dialog offered.
    dialogs_.savePaths = {QString(), QString()};  // both cancelled
    // Selecting in the order 1 then 0 checks that the offered name follows the selection rather
    // than the order in which the macros were made.
    for (const int macro : {1, 0}) {
        Editor().SelectMacro(macro);
        Click("macro_btn_export");
    }
    ASSERT_EQ(Editor().Macros().size(), 2u);
    EXPECT_EQ(dialogs_.suggestedNames, (QStringList{QString::fromStdString(Editor().Macros()[1].name),
                                                    QString::fromStdString(Editor().Macros()[0].name)}));
    EXPECT_NE(dialogs_.suggestedNames[0], dialogs_.suggestedNames[1]);
}

TEST_F(MacroPageTest, ExportThenImportGivesTheSameEventsUnderANewMacro) {
    Connect();
    Click("macro_btn_name_add");
    // One inserted move step gives the macro events to export. The save writes them, so the export
    // and the later comparisons have a file to read.
    Editor().InsertMoveStep(MacroMoveStep::kLeft, 7);
    Click("macro_btn_save");
    const QString exported = home_.filePath(QStringLiteral("out.mac"));
    dialogs_.savePaths.push_back(exported);
    Click("macro_btn_export");
    dialogs_.openPaths.push_back(exported);
    Click("macro_btn_import");
    ASSERT_EQ(Editor().Macros().size(), 2u);
    EXPECT_EQ(Editor().SelectedMacro(), 1);
    // The import makes a macro with its own id even though its events equal the first macro's.
    EXPECT_NE(Editor().Macros()[1].id, Editor().Macros()[0].id);
    EXPECT_EQ(SavedEvents(1), SavedEvents(0));
    // The editor now shows the imported macro, which the import selected, and its rows equal the
    // exported events.
    EXPECT_EQ(Editor().Rows(), SavedEvents(0));

    // A file that is not a macro adds nothing, and nothing outside the device folder is written.
    std::ofstream(home_.filePath(QStringLiteral("bad.mac")).toStdString()) << "not json";
    dialogs_.openPaths.push_back(home_.filePath(QStringLiteral("bad.mac")));
    Click("macro_btn_import");
    // The unreadable file adds nothing, so the list still holds the two macros from before.
    EXPECT_EQ(CMacroStore(Folder()).LoadMacroList().size(), 2u);
}

TEST_F(MacroPageTest, DeletingAMacroRenamesTheKeysThatPlayByPosition) {
    Connect();
    Click("macro_btn_name_add");
    Click("macro_btn_name_add");
    // Key A plays the second macro.
    Keyboard().SelectKey(64);
    // The key's assignment refers to the macro at index 1. The tooltip names it one-based, as
    // macro_2.
    Keyboard().StoreAssignment({64, {assign_type::kMacro, 1, 1}, 0});
    Keyboard().RefreshKeyLabels();
    ui::CDeviceKeyButtonUI* keyA = Keyboard().KeyButton(64);
    ASSERT_NE(keyA, nullptr);
    EXPECT_TRUE(CLogoToolTip::For(keyA)->Text().contains(QStringLiteral("macro_2")));

    Editor().SelectMacro(0);
    // Each scripted answer serves one confirmation: 0 declines, so the first delete leaves both
    // macros; the 1 pushed next confirms the second.
    dialogs_.answers.push_back(0);  // not confirmed
    Click("macro_btn_name_sub");
    EXPECT_EQ(CMacroStore(Folder()).LoadMacroList().size(), 2u);
    dialogs_.answers.push_back(1);
    Click("macro_btn_name_sub");
    EXPECT_EQ(CMacroStore(Folder()).LoadMacroList().size(), 1u);
    // Once the first macro is gone, the one the key referred to has a new position, and the key's
    // label no longer names macro_2.
    EXPECT_FALSE(CLogoToolTip::For(keyA)->Text().contains(QStringLiteral("macro_2")));
}

TEST_F(MacroPageTest, RowMenuCommandsInsertStepsAndTakeTheNextKey) {
    Connect();
    Click("macro_btn_name_add");
    // A row-menu command inserts a down/up pair and saves at once, without the save button.
    Menu("back_click");
    ASSERT_EQ(SavedEvents(0).size(), 2u);  // inserted and saved
    EXPECT_EQ(SavedEvents(0)[0], (MacroEvent{"down", kMacroTypeMouseButton, 0x08, 50}));

    // The row menu comes from the skin's layout with the commands by name.
    wnd_->MacroHost().OpenRowMenu(QPoint(10, 10));
    QMenu* menu = wnd_->MacroHost().RowMenu();
    ASSERT_NE(menu, nullptr);
    QAction* edit = menu->findChild<QAction*>(QStringLiteral("macro_action_edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("forward_up")), nullptr);

    Editor().SelectRow(0);
    edit->trigger();
    // The edit command may install the hook only after the trigger returns, so the test waits
    // rather than checks at once.
    ASSERT_TRUE(test::WaitUntil([&] { return wnd_->Hook().Installed(); }, kWaitMs));
    EXPECT_EQ(wnd_->Hook().Mode(), 32);
    // In this single-key mode, one extended key replaces the selected row's step and keeps the
    // row's delay of 50.
    Key(kMsgHookKeyKbMacroSingle, kHookKeyDown, 0x1D, true);  // RCtrl
    Click("macro_btn_stopredio");
    EXPECT_EQ(SavedEvents(0)[0], (MacroEvent{"down", kMacroTypeModifier, 0x10, 50}));
}

TEST_F(MacroPageTest, ARecordingEndsWithItsDeviceAndIgnoresOtherKinds) {
    Connect();
    Click("macro_btn_name_add");
    Click("macro_btn_starredio");
    Key(kMsgHookKeyKbMacro, kHookKeyDown, kScanA);
    ASSERT_TRUE(wnd_->MacroHost().Recording());

    // Unplugging the recording device ends the recording on its own, with no stop click.
    bus_->Unplug(board_);
    ASSERT_TRUE(test::WaitUntil([&] { return !wnd_->MacroHost().Recording(); }, kWaitMs));
    EXPECT_FALSE(wnd_->Hook().Installed());
    EXPECT_TRUE(Strip()->isEnabled());
    EXPECT_FALSE(Panel().Recording());
    // The event recorded before the unplug is saved, not dropped.
    EXPECT_EQ(SavedEvents(0).size(), 1u);  // what was recorded is kept

    // With the mouse pad selected, recording messages are dropped.
    auto pad = sim::MakeEmulatedMousePad();
    bus_->Plug(pad);
    ASSERT_TRUE(test::WaitUntil([&] { return wnd_->SelectedDevice() == &Device(kPadRow); }, kWaitMs));
    // With the pad page selected, a keyboard recording message is ignored, so the keyboard editor
    // still has one row.
    Key(kMsgHookKeyKbMacro, kHookKeyDown, kScanB);
    EXPECT_EQ(Editor().Rows().size(), 1u);
}

// A desktop source whose reach the test sets, and which tells the hook when
// it changed as a real one does.
class ReachScriptedDesktop : public IDesktopInputSource {
public:
    // The state is shared through a shared_ptr, so the test can still change the reach and call
    // the delivery callback after the hook owns the source.
    struct State {
        DesktopReach reach;
        Callback deliver;
    };
    explicit ReachScriptedDesktop(std::shared_ptr<State> state) : state_(std::move(state)) {}
    bool Available() override { return true; }
    bool Start(Callback onEvent) override {
        state_->deliver = std::move(onEvent);
        return true;
    }
    // Clearing the callback on Stop is what lets the test check, after stopping, that the hook
    // stopped the source.
    void Stop() override { state_->deliver = nullptr; }
    DesktopReach Reach() const override { return state_->reach; }

private:
    std::shared_ptr<State> state_;
};

TEST_F(MacroPageTest, TheHintBesideStopFollowsWhatTheRecordingCanRead) {
    Connect();
    Click("macro_btn_name_add");
    auto desktop = std::make_shared<ReachScriptedDesktop::State>();
    desktop->reach = {true, true, true};  // input event nodes: read, not taken
    wnd_->Hook().SetDesktopSource(std::make_unique<ReachScriptedDesktop>(desktop));
    Click("macro_btn_starredio");
    ASSERT_TRUE(desktop->deliver);
    auto* hint = Control(CMacroControlUI::kWindowOnlyHint);
    ASSERT_NE(hint, nullptr);
    struct Step {
        const char* name;
        DesktopReach reach;
        InputEventKind change;
        const char* textId;
    };
    // Each step sets the reach first and then delivers a change, because the hint asks the source
    // for its reach when the change arrives.
    const Step steps[] = {
        {"every device went away", {}, InputEventKind::kEnded, CMacroControlUI::kWindowOnlyHint},
        {"a keyboard and a mouse were plugged in", {true, true, true}, InputEventKind::kAdded,
         CMacroControlUI::kKeysReachOthersHint},
        {"only a mouse is left", {false, true, true}, InputEventKind::kEnded, CMacroControlUI::kWindowOnlyHint},
    };
    // The reach set before the start already chooses the hint that keys reach other windows.
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("textId").toString(), QString::fromLatin1(CMacroControlUI::kKeysReachOthersHint));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        desktop->reach = step.reach;
        InputDeviceEvent change;
        change.kind = step.change;
        desktop->deliver(change);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->property("textId").toString(), QString::fromLatin1(step.textId));
    }
    // Keys now come from our window: typed there, they are recorded.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(wnd_.get(), &press);
    EXPECT_EQ(Control<QListWidget>(CMacroControlUI::kActionList)->count(), 1);
    Click("macro_btn_stopredio");
    EXPECT_FALSE(desktop->deliver);
}

TEST_F(MacroPageTest, EditorSavesLeaveTheBoardAloneAndAFullMemoryIsSaidOncePerWrite) {
    Connect();
    Click("macro_btn_name_add");
    // More events than the board's macro memory holds, all inserted by hand.
    std::vector<MacroEvent> many(Keyboard().Protocol().MacroCapacity() / 4, {"down", kMacroTypeKey, 4, 1});
    CMacroStore store(Folder());
    ASSERT_TRUE(store.SaveMacroEvents(0, store.LoadMacroList()[0].name, many));
    // Cancel reloads the rows from the file just written, so the editor holds the oversized macro.
    Click("macro_btn_cancel");  // the rows again from the file
    ASSERT_EQ(Editor().Rows().size(), many.size());
    const std::vector<uint8_t> held = board_->Memory(SimMemory::kMacro);
    // Clearing the log leaves only packets sent by the editor saves below for the check.
    board_->Log().Clear();
    for (int i = 0; i < 5; ++i) Menu("left_click");
    Click("macro_btn_save");
    Click("macro_btn_starredio");
    Key(kMsgHookKeyKbMacro, kHookKeyDown, kScanA);
    Click("macro_btn_stopredio");
    // Five row-menu clicks add two events each, and the recording adds one key-down: 5 × 2 + 1 =
    // 11.
    EXPECT_EQ(SavedEvents(0).size(), many.size() + 11);
    for (const sim::SimPacket& p : board_->Log().Received()) {
        // A packet counts as a command only if it is long enough to have a command byte and starts
        // with the command report id; shorter packets are skipped before that byte is read.
        const bool command = p.bytes.size() > kPacketCommand && p.bytes[0] == kCommandReportId;
        if (!command) continue;
        for (const uint8_t id : {kCmdBegin, kCmdReadInfo, kCmdWriteMacro, kCmdEnd})
            EXPECT_NE(p.bytes[kPacketCommand], id) << "an editor save talked to the board";
    }
    EXPECT_EQ(board_->Memory(SimMemory::kMacro), held);
    // No dialog was shown, even though the file no longer fits the board.
    EXPECT_TRUE(dialogs_.shown.empty());

    // The write that carries the image says it once.
    Keyboard().SaveKeysToDevice();
    const MacroImage image = store.BuildMacroImage(Keyboard().Protocol().MacroCapacity());
    // A positive result means the image did not fit; the expected message puts that number where
    // the text has %d.
    ASSERT_GT(image.result, 0);
    EXPECT_EQ(dialogs_.ShownTexts(),
              QStringList{ui::TextOf(QStringLiteral("message_text_16")).replace(QStringLiteral("%d"),
                                                                               QString::number(image.result))});
    // The key save that reported the full memory still left the board's macro memory as it was.
    EXPECT_EQ(board_->Memory(SimMemory::kMacro), held);
}

}  // namespace
}  // namespace r88
