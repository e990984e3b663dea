// The keyboard's page on the emulated keyboard: what it reads and writes on
// connection and on the profile's occasions, remapped keys across a
// reconnection, per-key lighting, the keyboard's own changes and key
// presses, and the macro write's messages.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "app/desktop_input_source.h"
#include "app/device_hook.h"
#include "app/device_manager.h"
#include "device/qt/device_option_ui.h"
#include "app/main_wnd.h"
#include "app/simulated_key_feed.h"
#include "device/hid_command_set.h"
#include "device/qt/device_option_ui.h"
#include "keyboard/key_tables.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "lighting/keyboard_effects.h"
#include "lighting/light_effect_tables.h"
#include "lighting/light_engine.h"
#include "lighting/qt/light_control_ui.h"
#include "lighting/qt/logo_tool_tip.h"
#include "macro/macro_store.h"
#include "platform/input_settings.h"
#include "platform/json_file.h"
#include "platform/window_messages.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "tests/app/emulated_window_test.h"
#include "tests/platform/recording_input_settings.h"
#include "tests/sim/sent_commands.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/wait.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {
namespace {

using sim::SimMemory;

constexpr int kWaitMs = 5000;
constexpr size_t kKeyA = 64;  // UI key of A

class KeyboardPageTest : public test::EmulatedWindowTest {
protected:
    COrvaneKeyboardDevice& Keyboard() { return static_cast<COrvaneKeyboardDevice&>(Device(kKeyboardRow)); }

    // Plugs the keyboard and waits for its first read.
    void Connect() {
        bus_->Plug(board_);
        ASSERT_TRUE(test::WaitUntil(
            [&] { return Item(kKeyboardRow).TimerActive(CDeviceOptionUI::kTimerLightFrame); }, kWaitMs));
    }

    // The commands the keyboard received, in order; the chunks of one
    // transfer count once.
    std::vector<uint8_t> Commands() const { return test::CommandIds(board_->Log()); }
    std::vector<uint8_t> Memory(SimMemory m) const { return board_->Memory(m); }

    // A user action on a control of the keyboard's page.
    void Notify(const QString& type, const char* name) {
        QWidget* control = ui::FindControl(&Keyboard(), QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        ui::CNotifyDispatcher::For(control)->Send(type, control);
    }

    // The light state a lighting panel change would leave.
    void SetEffect(uint8_t effect, uint8_t red = 0xFF) {
        LightState light = Keyboard().GetLightState();
        light.effect = effect;
        light.red = red;
        light.multiColor = 0;
        Keyboard().SetLightState(light);
        Keyboard().ApplyLighting();
    }

    Json::Value Section() { return json_.ReadJson(Keyboard().GetDocumentPath())["Device"][0]; }

    std::shared_ptr<sim::EmulatedDevice> board_ = sim::MakeEmulatedKeyboard();
    CJsonFile json_;
};

size_t FactorySlot(size_t key) {
    const KeyAssignment code = kDefaultKeyLayout[key];
    return *sim::KeyboardFactorySlotOf({code.type, code.param1, code.param2});
}

TEST_F(KeyboardPageTest, ConnectingReadsTheBoardThenWritesTheProfilesSettingsRecord) {
    Connect();
    const std::vector<uint8_t> expected = {kCmdBegin, kCmdReadInfo, kCmdReadKeymap, kCmdReadKeymapEx,
                                           kCmdEnd,   kCmdBegin,    kCmdWriteData,  kCmdEnd};
    EXPECT_EQ(Commands(), expected);
    EXPECT_TRUE(Keyboard().Protocol().HasSlotMap());
    EXPECT_EQ(Keyboard().Protocol().SlotMap().slotOf[kKeyA], FactorySlot(kKeyA));

    // Record 0 carries the profile's light state (speed as 4 - speed) and switches.
    const Json::Value section = Section();
    const std::vector<uint8_t> data = Memory(SimMemory::kData);
    const int effect = section["LightInfo"]["SelectItem"].asInt();
    EXPECT_EQ(data[1], effect >= 18 ? 0 : effect);
    EXPECT_EQ(data[2], section["LightInfo"]["Light"].asInt());
    EXPECT_EQ(data[3], 4 - section["LightInfo"]["Speed"].asInt());
    EXPECT_EQ(data[19], section["SystemStages"]["WFlag"].asInt());
    EXPECT_EQ(data[22], section["SystemStages"]["PollingRate"].asInt());
}

TEST_F(KeyboardPageTest, ARemappedKeyKeepsItsSlotAcrossAReconnection) {
    Connect();
    COrvaneKeyboardDevice& keyboard = Keyboard();
    const size_t slot = keyboard.Protocol().SlotMap().slotOf[kKeyA];
    keyboard.SetFunctionTab(2);
    Notify(ui::event::kClick, "key_64");
    ASSERT_EQ(keyboard.SelectedKey(), static_cast<int>(kKeyA));
    keyboard.StoreAssignment({static_cast<uint16_t>(kKeyA), {0x20, 0x00, 0x05}, 0});  // A sends B
    keyboard.SaveKeysToDevice();
    std::vector<uint8_t> block = Memory(SimMemory::kKeyBlock);
    ASSERT_EQ(std::vector<uint8_t>(block.begin() + 3 * slot, block.begin() + 3 * slot + 3),
              (std::vector<uint8_t>{0x20, 0x00, 0x05}));

    bus_->Unplug(board_);
    ASSERT_TRUE(test::WaitUntil([&] { return !keyboard.IsCommandOpen(); }, kWaitMs));
    Connect();
    ASSERT_TRUE(test::WaitUntil([&] { return keyboard.Protocol().HasSlotMap(); }, kWaitMs));
    EXPECT_EQ(keyboard.Protocol().SlotMap().slotOf[kKeyA], slot);
    // Written again, the block is the same: no key lost its slot.
    keyboard.SaveKeysToDevice();
    EXPECT_EQ(Memory(SimMemory::kKeyBlock), block);
}

TEST_F(KeyboardPageTest, TheWindowHandsAKeysClickAndACapturedKeyToTheSelectedKeyboardOnly) {
    Connect();
    COrvaneKeyboardDevice& keyboard = Keyboard();
    ASSERT_EQ(wnd_->SelectedDevice(), &keyboard);
    keyboard.SetFunctionTab(kKeyTab);
    QWidget* key = ui::FindControl(&keyboard, QStringLiteral("key_64"));
    ASSERT_NE(key, nullptr);
    const ui::Notification click{ui::event::kClick, key};
    // With another page shown, or none, nothing takes the keyboard's click.
    EXPECT_FALSE(CMainWnd::RouteToPage(click, &Device(kMouseRow)));
    EXPECT_FALSE(CMainWnd::RouteToPage(click, nullptr));
    EXPECT_EQ(keyboard.SelectedKey(), -1);
    EXPECT_TRUE(CMainWnd::RouteToPage(click, &keyboard));
    ASSERT_EQ(keyboard.SelectedKey(), static_cast<int>(kKeyA));

    // A key captured for the assignment reaches the selected key's panel; a
    // scan code beyond one byte is no key (0x130 is not B's 0x30).
    auto* functions =
        ui::FindControl<QComboBox>(&keyboard, QString::fromLatin1(CKeySetControlUI::kFunctionCombo));
    ASSERT_NE(functions, nullptr);
    functions->setCurrentIndex(6);  // the keyboard key function
    Notify(ui::event::kItemSelect, CKeySetControlUI::kFunctionCombo);
    const KeyAssignment chosen = keyboard.KeyList()[kKeyA].current.code;
    HookKeyRecord record;
    record.scanCode = 0x130;
    wnd_->HandleMessage(kMsgHookKeySingleKey, kHookKeyDown, reinterpret_cast<intptr_t>(&record));
    EXPECT_EQ(keyboard.KeyList()[kKeyA].current.code, chosen);
    record.scanCode = 0x30;
    wnd_->HandleMessage(kMsgHookKeySingleKey, kHookKeyDown, reinterpret_cast<intptr_t>(&record));
    EXPECT_EQ(keyboard.KeyList()[kKeyA].current.code, (KeyAssignment{0x20, 0x00, 0x05}));  // B
}

TEST_F(KeyboardPageTest, RestoringTheDefaultsPutsTheFactoryKeysBackOnTheBoard) {
    Connect();
    COrvaneKeyboardDevice& keyboard = Keyboard();
    const size_t slot = keyboard.Protocol().SlotMap().slotOf[kKeyA];
    keyboard.SetFunctionTab(2);
    Notify(ui::event::kClick, "key_64");
    keyboard.StoreAssignment({static_cast<uint16_t>(kKeyA), {0x20, 0x00, 0x05}, 0});
    keyboard.SaveKeysToDevice();
    ASSERT_EQ(Memory(SimMemory::kKeyBlock)[3 * slot + 2], 0x05);

    dialogs_.answers.push_back(1);  // asked first: yes
    Notify(ui::event::kClick, "default_btn");
    EXPECT_EQ(keyboard.KeyList()[kKeyA].current.code, kDefaultKeyLayout[kKeyA]);
    EXPECT_EQ(Memory(SimMemory::kKeyBlock)[3 * slot + 2], 0x04);
    EXPECT_EQ(Section()["KeyList"][static_cast<int>(kKeyA)]["Assignment"].asUInt(),
              kDefaultKeyLayout[kKeyA].Packed());
}

TEST_F(KeyboardPageTest, PerKeyLightingSetsTheMaskAndKeepsTheColoursInTheProfile) {
    Connect();
    COrvaneKeyboardDevice& keyboard = Keyboard();
    keyboard.SetFunctionTab(1);
    SetEffect(COrvaneKeyboardDevice::kPerKeyEffect);
    const uint8_t led = keyboard.Protocol().SlotMap().ledOf[kKeyA];
    auto maskBit = [&] { return (Memory(SimMemory::kLightMask)[led % 21] >> (led / 21)) & 1; };

    Notify(ui::event::kClick, "custom_off_color_btn");
    EXPECT_EQ(Memory(SimMemory::kLightMask), std::vector<uint8_t>(21, 0x00));
    Notify(ui::event::kClick, "key_64");
    EXPECT_EQ(maskBit(), 1);
    EXPECT_EQ(Section()["CustomLightMode"]["LightColorInfo"][0][64]["Red"].asInt(), 255);
    Notify(ui::event::kClick, "key_64");
    EXPECT_EQ(maskBit(), 0);
    EXPECT_EQ(Section()["CustomLightMode"]["LightColorInfo"][0][64]["Red"].asInt(), 0);
    Notify(ui::event::kClick, "custom_bright_color_btn");
    EXPECT_EQ(Memory(SimMemory::kLightMask), std::vector<uint8_t>(21, 0xFF));

    // Outside the per-key effect a click on a key changes no light.
    SetEffect(3);
    board_->Log().Clear();
    Notify(ui::event::kClick, "key_64");
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyboardPageTest, ChoosingACustomGroupShowsItsColoursAndLightsItsKeysOnTheBoard) {
    Connect();
    SetEffect(COrvaneKeyboardDevice::kPerKeyEffect);
    auto* combo = ui::FindControl<QComboBox>(&Keyboard(), QString::fromLatin1(CLightControlUI::kCustomCombo));
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->count(), 2);
    combo->setCurrentIndex(1);
    Notify(ui::event::kItemSelect, CLightControlUI::kCustomCombo);
    // A new group lights W, A, S, D and the arrows red.
    EXPECT_EQ(Section()["CustomLightMode"]["CustomLightModeGroupIndex"].asInt(), 1);
    EXPECT_EQ(Keyboard().KeyColours()[kKeyA].red, 255);
    EXPECT_EQ(Keyboard().KeyColours()[0].red, 0);
    const uint8_t led = Keyboard().Protocol().SlotMap().ledOf[kKeyA];
    EXPECT_EQ((Memory(SimMemory::kLightMask)[led % 21] >> (led / 21)) & 1, 1);
}

TEST_F(KeyboardPageTest, KeyPressesOnTheBoardReachTheEffectsReactions) {
    Connect();
    SetEffect(6);
    ASSERT_TRUE(test::WaitUntil([&] { return Keyboard().IsNotificationOpen(); }, kWaitMs));
    board_->PressKey(static_cast<uint8_t>(FactorySlot(kKeyA)));
    EXPECT_TRUE(test::WaitUntil([&] { return Keyboard().Effects().KeyPress(kKeyA) == 1; }, kWaitMs));
    board_->ReleaseKey(static_cast<uint8_t>(FactorySlot(kKeyA)));
    EXPECT_TRUE(test::WaitUntil([&] { return Keyboard().Effects().KeyPress(kKeyA) == 2; }, kWaitMs));
}

TEST_F(KeyboardPageTest, KeysTypedInTheWindowReachTheEmulatedKeyboardUnderSimulate) {
    Connect();
    SetEffect(6);
    ASSERT_TRUE(test::WaitUntil([&] { return Keyboard().IsNotificationOpen(); }, kWaitMs));
    CSimulatedKeyFeed feed(board_);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&Keyboard(), &press);
    EXPECT_TRUE(test::WaitUntil([&] { return Keyboard().Effects().KeyPress(kKeyA) == 1; }, kWaitMs));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&Keyboard(), &release);
    EXPECT_TRUE(test::WaitUntil([&] { return Keyboard().Effects().KeyPress(kKeyA) == 2; }, kWaitMs));
}

TEST_F(KeyboardPageTest, ASyncRequestTakesTheBoardsOwnSettingsIntoTheProfile) {
    Connect();
    const int pollingRate = Section()["SystemStages"]["PollingRate"].asInt();
    ASSERT_TRUE(test::WaitUntil([&] { return Keyboard().IsNotificationOpen(); }, kWaitMs));
    // Effect 5, brightness 2, speed 3 (byte 4 - 3), switches 1 0 1, a report rate the profile ignores.
    std::vector<uint8_t> record(25, 0);
    record[1] = 5;
    record[2] = 2;
    record[3] = 1;
    record[19] = 1;
    record[21] = 1;
    record[22] = static_cast<uint8_t>(pollingRate + 1);
    ASSERT_TRUE(board_->Firmware().WriteMemory(SimMemory::kData, 0, record));
    ASSERT_TRUE(board_->RequestSync());
    ASSERT_TRUE(test::WaitUntil([&] { return Section()["LightInfo"]["SelectItem"].asInt() == 5; }, kWaitMs));
    const Json::Value section = Section();
    EXPECT_EQ(section["LightInfo"]["Light"].asInt(), 2);
    EXPECT_EQ(section["LightInfo"]["Speed"].asInt(), 3);
    EXPECT_EQ(section["SystemStages"]["WFlag"].asInt(), 1);
    EXPECT_EQ(section["SystemStages"]["Key6Flag"].asInt(), 0);
    EXPECT_EQ(section["SystemStages"]["WinFlag"].asInt(), 1);
    EXPECT_EQ(section["SystemStages"]["PollingRate"].asInt(), pollingRate);
    EXPECT_EQ(Keyboard().GetLightState().effect, 5);
}

TEST_F(KeyboardPageTest, SelectingAProfileWritesKeysThenMacrosThenSettings) {
    Connect();
    CDeviceProfileUI& bar = *Keyboard().ProfileBar();
    bar.NewProfile();
    board_->Log().Clear();
    bar.Select(0, true);
    // No macros: the macro write is bracketed but sends no image.
    const std::vector<uint8_t> expected = {kCmdReadInfo,  kCmdBegin, kCmdWriteKeymap, kCmdEnd,
                                           kCmdReadInfo,  kCmdBegin, kCmdEnd,         kCmdBegin,
                                           kCmdWriteData, kCmdEnd};
    EXPECT_EQ(Commands(), expected);
}

TEST_F(KeyboardPageTest, MacrosTooLargeForTheBoardAreReportedWithTheirExcess) {
    Connect();
    CMacroStore store(DeviceDataFolder("keyboard"));
    const MacroAdded added = store.AddMacro();
    ASSERT_EQ(added.index, 0);
    // Two events per key press, more than the board's 4096 bytes take.
    std::vector<MacroEvent> events(1100, MacroEvent{});
    ASSERT_TRUE(store.SaveMacroEvents(0, added.name, events));
    const int excess = store.BuildMacroImage(Keyboard().Protocol().MacroCapacity()).result;
    ASSERT_GT(excess, 0);

    board_->Log().Clear();
    dialogs_.answers.push_back(1);
    Keyboard().SaveKeysToDevice();
    ASSERT_FALSE(dialogs_.shown.empty());
    EXPECT_TRUE(dialogs_.shown.back().text.contains(QString::number(excess)));
    const std::vector<uint8_t> commands = Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), kCmdWriteMacro), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), kCmdWriteKeymap), 1);
}

// "Save to device" says it is done only when the board took every command
// and the macros raised no message of their own.
TEST_F(KeyboardPageTest, SaveToDeviceIsConfirmedOnlyWhenTheBoardTookEveryCommand) {
    Connect();
    Keyboard().SetFunctionTab(2);
    Notify(ui::event::kClick, "key_64");
    auto saveShowsNotice = [&] {
        if (ui::CToast* shown = ui::CToast::Of(&Keyboard())) shown->hide();
        Notify(ui::event::kClick, CKeySetControlUI::kProSaveButton);
        const ui::CToast* toast = ui::CToast::Of(&Keyboard());
        return toast != nullptr && toast->isVisible() &&
               toast->text() == ui::TextOf(QStringLiteral("keys_saved_to_device"));
    };
    board_->Faults().Arm({.kind = sim::FaultKind::kStatus, .command = kCmdWriteKeymap, .status = 0xFE});
    EXPECT_FALSE(saveShowsNotice());
    board_->Faults().Clear();
    EXPECT_TRUE(saveShowsNotice());
    EXPECT_TRUE(dialogs_.shown.empty());

    // Macros too large for the board: their message, and no notice.
    CMacroStore store(DeviceDataFolder("keyboard"));
    const MacroAdded added = store.AddMacro();
    ASSERT_TRUE(store.SaveMacroEvents(added.index, added.name, std::vector<MacroEvent>(1100, MacroEvent{})));
    EXPECT_FALSE(saveShowsNotice());
    EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(KeyboardPageTest, AKeyTypedWhileTheCaptureBoxHasTheFocusIsCapturedAndWithheld) {
    Connect();
    COrvaneKeyboardDevice& keyboard = Keyboard();
    keyboard.SetFunctionTab(2);
    Notify(ui::event::kClick, "key_64");
    auto* functions =
        ui::FindControl<QComboBox>(&keyboard, QString::fromLatin1(CKeySetControlUI::kFunctionCombo));
    ASSERT_NE(functions, nullptr);
    functions->setCurrentIndex(6);  // the keyboard key function
    Notify(ui::event::kItemSelect, CKeySetControlUI::kFunctionCombo);

    auto* edit = ui::FindControl<QLineEdit>(&keyboard, QString::fromLatin1(CKeySetControlUI::kKeyTextEdit));
    ASSERT_NE(edit, nullptr);
    // The keys come from our window, whatever input devices this machine lets us read.
    wnd_->Hook().SetDesktopSource(nullptr);
    Notify(ui::event::kSetFocus, CKeySetControlUI::kKeyTextEdit);
    ASSERT_TRUE(wnd_->Hook().Installed());
    EXPECT_EQ(wnd_->Hook().Mode(), kHookModeSingleKey);

    // B typed: captured for key A, and not delivered to the box.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    const bool delivered = QApplication::sendEvent(edit, &press);
    EXPECT_TRUE(delivered);  // taken by the hook
    EXPECT_EQ(keyboard.KeyList()[kKeyA].current.code, (KeyAssignment{0x20, 0x00, 0x05}));
    EXPECT_FALSE(edit->text().contains(QLatin1Char('b')));

    Notify(ui::event::kKillFocus, CKeySetControlUI::kKeyTextEdit);
    EXPECT_FALSE(wnd_->Hook().Installed());
    // Nothing reaches the device until the key panel's save.
    board_->Log().Clear();
    QKeyEvent again(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    QApplication::sendEvent(edit, &again);
    EXPECT_EQ(keyboard.KeyList()[kKeyA].current.code, (KeyAssignment{0x20, 0x00, 0x05}));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(KeyboardPageTest, TheSettingsTabWritesTheSwitchesToTheBoardAndKeepsRepeatOffIt) {
    Connect();
    COrvaneKeyboardDevice& keyboard = Keyboard();
    keyboard.SetFunctionTab(4);
    auto* option = ui::FindControl<QAbstractButton>(&keyboard, QStringLiteral("6flag_option"));
    ASSERT_NE(option, nullptr);
    const bool before = option->isChecked();
    board_->Log().Clear();
    option->click();
    EXPECT_EQ(Memory(SimMemory::kData)[20], before ? 0 : 1);
    EXPECT_EQ(Section()["SystemStages"]["Key6Flag"].asInt(), before ? 0 : 1);

    board_->Log().Clear();
    auto* repeat = ui::FindControl<QAbstractButton>(&keyboard, QStringLiteral("repeat_rate_check_2"));
    ASSERT_NE(repeat, nullptr);
    repeat->click();
    EXPECT_EQ(Section()["SystemStages"]["Repeat"].asInt(), 23);
    EXPECT_TRUE(Commands().empty());  // the repeat belongs to the desktop
}

TEST_F(KeyboardPageTest, ConnectionTakesOnlyTheUsersDesktopRepeatAndTheDesktopGetsTheProfiles) {
    CRecordingInputSettings::Desktop desktop;
    desktop.keyRepeat = {10, 2};
    // The user chose only the delay in the desktop's settings; the rate is
    // the desktop's default, which must not overwrite the profile's.
    desktop.userKeyRepeat = {std::nullopt, 3};
    CRecordingInputSettings recorder(desktop);
    Keyboard().SetInputSettings(&recorder);
    Connect();
    EXPECT_EQ(Section()["SystemStages"]["Repeat"].asInt(), 31);  // the factory profile's
    EXPECT_EQ(Section()["SystemStages"]["RepeatDelay"].asInt(), 3);
    EXPECT_EQ(desktop.keyRepeat, (KeyRepeatSettings{31, 3}));

    // Another profile with its own repeat: selecting it sets the desktop's.
    CDeviceProfileUI& bar = *Keyboard().ProfileBar();
    bar.NewProfile();
    const std::string path = bar.List().GetDocumentPath(bar.GetCurrentProfileId());
    Json::Value document = json_.ReadJson(path);
    document["Device"][0]["SystemStages"]["Repeat"] = 31;
    document["Device"][0]["SystemStages"]["RepeatDelay"] = 0;
    ASSERT_EQ(json_.WriteJson(path, document), 0);
    bar.Select(0, true);
    bar.Select(1, true);
    EXPECT_EQ(desktop.keyRepeat, (KeyRepeatSettings{31, 0}));

    // Restoring the defaults changes the desktop only where the profile had
    // another value than the factory's: the delay, not the rate.
    desktop.calls.clear();
    dialogs_.answers.push_back(1);  // asked first: yes
    Notify(ui::event::kClick, "default_btn");
    EXPECT_EQ(Section()["SystemStages"]["RepeatDelay"].asInt(), 1);
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"delay 1"}));
    Keyboard().SetInputSettings(nullptr);
}

TEST_F(KeyboardPageTest, WithoutUserChoicesTheDesktopKeepsGettingTheProfilesRepeat) {
    // An X server or a desktop whose values nobody chose: nothing is read back.
    CRecordingInputSettings::Desktop desktop;
    desktop.keyRepeat = {0, 0};
    CRecordingInputSettings recorder(desktop);
    Keyboard().SetInputSettings(&recorder);
    Connect();
    EXPECT_EQ(Section()["SystemStages"]["Repeat"].asInt(), 31);
    EXPECT_EQ(Section()["SystemStages"]["RepeatDelay"].asInt(), 1);
    EXPECT_EQ(desktop.keyRepeat, (KeyRepeatSettings{31, 1}));
    Keyboard().SetInputSettings(nullptr);
}

TEST_F(KeyboardPageTest, ALanguageChangeRenamesTheKeysOnThePicture) {
    Connect();
    ui::CDeviceKeyButtonUI* esc = Keyboard().KeyButton(0);
    ASSERT_NE(esc, nullptr);
    const QString english = CLogoToolTip::For(esc)->Text();
    wnd_->HandleMessage(kMsgLanguageChanged, 1, 0);
    const QString chinese = CLogoToolTip::For(esc)->Text();
    wnd_->HandleMessage(kMsgLanguageChanged, 0, 0);
    EXPECT_EQ(CLogoToolTip::For(esc)->Text(), english);
    EXPECT_NE(chinese, english);
}

// ---- the light preview's set-ups, the key panel after the save paths, the
// effect kept across the keyboard's own changes ----

TEST_F(KeyboardPageTest, TheWindowSetsUpTheKeyboardsEffectsAsTheRendererDoes) {
    // Not connected: no light thread draws over the set-up.
    COrvaneKeyboardDevice& keyboard = Keyboard();
    CLightControlUI& panel = *keyboard.LightControl();
    auto* effects = ui::FindControl<QComboBox>(&panel, QString::fromLatin1(CLightControlUI::kEffectCombo));
    ASSERT_NE(effects, nullptr);
    // Chosen on the lighting panel; an effect it does not offer as its change would.
    const auto choose = [&](uint8_t effect) {
        if (panel.EffectOffered(effect)) {
            effects->setCurrentIndex(effect);
            CMainWnd::RouteToPage(ui::Notification{ui::event::kItemSelect, effects}, &keyboard);
        } else {
            SetEffect(effect);
        }
        ASSERT_EQ(keyboard.GetLightState().effect, effect);
    };
    struct Case {
        uint8_t effect;
        const char* what;
    };
    // 14: per-key twinkle phases; 21: levels of one along the snake.
    for (const Case c : {Case{14, "twinkle"}, Case{21, "levels one"}}) {
        SCOPED_TRACE(c.what);
        choose(3);
        choose(c.effect);
        if (HasFatalFailure()) return;

        // The headless renderer's set-up of a fresh device.
        CUsbDeviceCore frame(nullptr);
        frame.SetLightCount(static_cast<int>(kKeyboardLeds));
        CLightEngine engine(&kKeyboardLightKind);
        engine.ResetTrail(frame);
        CKeyboardEffectShared shared;
        CKeyboardEffects rendered(frame, engine.State(), shared);
        rendered.ChangeEffect(c.effect);

        const CKeyboardEffects& shown = keyboard.Effects();
        // The per-key phases (twinkle) and levels live in the trail.
        std::set<uint8_t> levels;
        for (size_t led = 0; led < kKeyboardLeds; ++led) {
            EXPECT_EQ(shown.KeyLevel(led), rendered.KeyLevel(led)) << "LED " << led;
            levels.insert(shown.KeyLevel(led));
        }
        // Not every key in lockstep.
        EXPECT_GT(levels.size(), 1u);
    }
}

TEST_F(KeyboardPageTest, EverySavePathEndsTheKeyPanelsPendingWrite) {
    Connect();
    COrvaneKeyboardDevice& keyboard = Keyboard();
    CDeviceProfileUI& bar = *keyboard.ProfileBar();
    bar.NewProfile();  // a second profile to select
    CKeySetControlUI& panel = *keyboard.KeySetPanel();
    auto* functions =
        ui::FindControl<QComboBox>(&keyboard, QString::fromLatin1(CKeySetControlUI::kFunctionCombo));
    ASSERT_NE(functions, nullptr);
    const int disableItem = functions->findData(12, Qt::UserRole);  // the disable-key function
    ASSERT_GE(disableItem, 0);
    const auto buttonsEnabled = [&] {
        std::vector<bool> enabled;
        for (const char* name : {CKeySetControlUI::kSaveButton, CKeySetControlUI::kCancelButton,
                                 CKeySetControlUI::kProSaveButton}) {
            auto* b = ui::FindControl<QAbstractButton>(&panel, QString::fromLatin1(name));
            enabled.push_back(b != nullptr && b->isEnabled());
        }
        return enabled;
    };
    const auto waitingKeys = [&] {
        std::vector<int> waiting;
        for (int k = 0; k < keyboard.GetKeyCount(); ++k)
            if (ui::CDeviceKeyButtonUI* b = keyboard.KeyButton(k); b != nullptr && b->ShowUnsetImage())
                waiting.push_back(k);
        return waiting;
    };

    struct Case {
        const char* what;
        std::function<void()> save;
    };
    const Case cases[] = {
        {"another profile selected", [&] { bar.Select(0, true); }},
        {"profile reset",
         [&] {
             dialogs_.answers.push_back(1);  // asked first: yes
             Notify(ui::event::kClick, "device_reset_btn");
         }},
        {"defaults restored",
         [&] {
             dialogs_.answers.push_back(1);
             Notify(ui::event::kClick, "default_btn");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A (UI key 64) disabled on the panel: stored, waiting for the write.
        keyboard.SetFunctionTab(2);
        Notify(ui::event::kClick, "key_64");
        functions->setCurrentIndex(disableItem);
        Notify(ui::event::kItemSelect, CKeySetControlUI::kFunctionCombo);
        ASSERT_EQ(keyboard.KeyList()[kKeyA].current.code, (KeyAssignment{0xA0, 0x00, 0x00}));
        ASSERT_TRUE(panel.ButtonsEnabled());
        ASSERT_EQ(buttonsEnabled(), (std::vector<bool>{true, true, true}));
        // (The blank keys, which name no default key, show as waiting with it.)
        const std::vector<int> waiting = waitingKeys();
        ASSERT_NE(std::find(waiting.begin(), waiting.end(), static_cast<int>(kKeyA)), waiting.end());

        c.save();
        EXPECT_FALSE(panel.ButtonsEnabled());
        EXPECT_EQ(buttonsEnabled(), (std::vector<bool>{false, false, false}));
        EXPECT_TRUE(waitingKeys().empty());
    }
}

TEST_F(KeyboardPageTest, AnEffectTheKeyboardHoldsAsZeroSurvivesItsSyncRequest) {
    Connect();
    ASSERT_TRUE(test::WaitUntil([&] { return Keyboard().IsNotificationOpen(); }, kWaitMs));
    struct Case {
        uint8_t hostEffect;
        uint8_t after;
    };
    // 27 (per-key) goes to the keyboard as 0; 3 is the keyboard's own.
    for (const Case c : {Case{27, 27}, Case{3, 0}}) {
        SCOPED_TRACE(int(c.hostEffect));
        SetEffect(c.hostEffect);
        // The record reads effect 0 and a new brightness, which shows the read happened.
        const int brightness = (Section()["LightInfo"]["Light"].asInt() + 1) % 5;
        std::vector<uint8_t> record(25, 0);
        record[2] = static_cast<uint8_t>(brightness);
        ASSERT_TRUE(board_->Firmware().WriteMemory(SimMemory::kData, 0, record));
        ASSERT_TRUE(board_->RequestSync());
        ASSERT_TRUE(
            test::WaitUntil([&] { return Section()["LightInfo"]["Light"].asInt() == brightness; }, kWaitMs));
        EXPECT_EQ(Keyboard().GetLightState().effect, c.after);
        EXPECT_EQ(Section()["LightInfo"]["SelectItem"].asInt(), c.after);
    }
}

}  // namespace
}  // namespace r88
