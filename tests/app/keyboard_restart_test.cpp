// The keyboard's page across restarts of the window, other profiles and a
// write cut short by an unplug: the board is judged by what each physical
// key's slot holds (the slot its LED sits under), never by what the page
// meant to write.
#include <QElapsedTimer>
#include <QLabel>
#include <QString>
#include <memory>
#include <vector>

#include "app/main_wnd.h"
#include "device/hid_command_channel.h"
#include "device/hid_command_set.h"
#include "device/kept_unit_state.h"
#include "device/qt/device_option_ui.h"
#include "keyboard/key_tables.h"
#include "keyboard/qt/orvane_keyboard_device.h"
#include "platform/json_file.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/emulated_devices.h"
#include "sim/factory_memories.h"
#include "sim/sim_bus.h"
#include "tests/app/emulated_window_test.h"
#include "tests/ui/wait.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/texts.h"

namespace r88 {
namespace {

using sim::SimMemory;

constexpr int kWaitMs = 5000;
constexpr size_t kF1 = 1, kBacktick = 21, kA = 64, kB = 89;

class KeyboardRestartTest : public test::EmulatedWindowTest {
protected:
    COrvaneKeyboardDevice& Keyboard() { return static_cast<COrvaneKeyboardDevice&>(Device(kKeyboardRow)); }
    CDeviceProfileUI& Bar() { return *Keyboard().ProfileBar(); }

    void WaitForConnection() {
        ASSERT_TRUE(test::WaitUntil(
            [&] {
                return !Devices().Pages().empty() && Keyboard().IsCommandOpen() &&
                       Item(kKeyboardRow).TimerActive(CDeviceOptionUI::kTimerLightFrame);
            },
            kWaitMs));
    }
    void Connect() {
        bus_->Plug(board_);
        WaitForConnection();
    }
    // The window closes and starts again on the same data and the same board.
    void Restart() {
        wnd_.reset();
        wnd_ = std::make_unique<CMainWnd>(dialogs_, lightBus_);
        wnd_->SetDeviceTables(tables_);
        ASSERT_TRUE(wnd_->Create()) << wnd_->Error().toStdString();
        wnd_->Hook().SetDesktopSource(nullptr);
        WaitForConnection();
    }

    // A key's new code stored through the key panel's page and written with its save.
    void Remap(size_t key, KeyAssignment code) {
        COrvaneKeyboardDevice& keyboard = Keyboard();
        keyboard.SetFunctionTab(kKeyTab);
        keyboard.SelectKey(static_cast<int>(key));
        keyboard.StoreAssignment({static_cast<uint16_t>(key), code, 0});
        keyboard.SaveKeysToDevice();
    }

    // Every physical key holds its factory code but the keys in `changed`.
    void ExpectBoard(const std::vector<std::pair<size_t, KeyAssignment>>& changed) {
        const std::vector<uint8_t> block = board_->Memory(SimMemory::kKeyBlock);
        for (size_t s = 0; s < sim::kKeyboardSlots; ++s) {
            const size_t key = sim::KeyboardFactorySlotLed(s);
            KeyAssignment expected = kDefaultKeyLayout[key];
            for (const auto& [k, code] : changed)
                if (k == key) expected = code;
            EXPECT_EQ((KeyAssignment{block[s * 3], block[s * 3 + 1], block[s * 3 + 2]}), expected)
                << "key " << key << " on slot " << s;
        }
    }

    std::shared_ptr<sim::EmulatedDevice> board_ = sim::MakeEmulatedKeyboard();
};

TEST_F(KeyboardRestartTest, RemapRestartAnotherProfileAndDefaultsLeaveEveryKeyOnItsSlot) {
    Connect();
    const KeyAssignment backtick = kDefaultKeyLayout[kBacktick];
    Remap(kF1, backtick);
    ExpectBoard({{kF1, backtick}});

    // After a restart the page's next save writes the same board.
    Restart();
    Keyboard().SaveKeysToDevice();
    ExpectBoard({{kF1, backtick}});

    // Another profile (the factory keys), then the first one again.
    ASSERT_TRUE(Bar().NewProfile().done);
    ExpectBoard({});
    Restart();
    Bar().Select(0, true);
    ExpectBoard({{kF1, backtick}});

    dialogs_.answers.push_back(1);  // asked first: yes
    QWidget* defaults = ui::FindControl(&Keyboard(), QStringLiteral("default_btn"));
    ASSERT_NE(defaults, nullptr);
    ui::CNotifyDispatcher::For(defaults)->Send(ui::event::kClick, defaults);
    ExpectBoard({});
    Restart();
    Keyboard().SaveKeysToDevice();
    ExpectBoard({});
}

TEST_F(KeyboardRestartTest, AWriteCutShortByAnUnplugIsFinishedAtTheReplug) {
    Connect();
    const KeyAssignment b = kDefaultKeyLayout[kB];
    Remap(kA, b);
    ASSERT_TRUE(Bar().NewProfile().done);
    ExpectBoard({});
    EXPECT_TRUE(Bar().DeviceNote().isEmpty());

    // The board leaves in the middle of the key block of the remapped profile.
    board_->Faults().Arm({.kind = sim::FaultKind::kUnplug, .command = kCmdWriteKeymap, .chunk = 2});
    Bar().Select(0, true);
    EXPECT_EQ(Bar().DeviceNote(), ui::TextOf(QStringLiteral("profile_not_written")));
    ASSERT_TRUE(test::WaitUntil([&] { return !Keyboard().IsCommandOpen(); }, kWaitMs));

    // Plugged in again, the whole profile goes to the board and the note goes away.
    board_->Faults().Clear();
    Connect();
    ASSERT_TRUE(test::WaitUntil([&] { return Bar().DeviceNote().isEmpty(); }, kWaitMs));
    ExpectBoard({{kA, b}});
    const std::optional<KeptUnitState> kept =
        CKeptUnitStateFile(DeviceDataFolder("keyboard")).Read("serial R88K-0001");
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(kept->unfinishedWrite);

    // A restart finds nothing left to finish.
    Restart();
    EXPECT_TRUE(Bar().DeviceNote().isEmpty());
}

// A keyboard that stops answering: adding a profile (which writes it) costs
// one time-out, not one per command; the strip item says "Not answering"
// until the keyboard answers the probe again; the profile bar says the
// profile is not yet on the keyboard, and the next connection writes it.
TEST_F(KeyboardRestartTest, ASilentKeyboardCostsOneTimeOutAndTheStripSaysSo) {
    Connect();
    Keyboard().CommandChannel().SetProbeIntervalMs(300);
    board_->Faults().Arm({.kind = sim::FaultKind::kNoReply, .times = 100000});
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(Bar().NewProfile().done);
    EXPECT_LT(took.elapsed(), kCommandTimeoutMs + 300);
    EXPECT_EQ(Bar().DeviceNote(), ui::TextOf(QStringLiteral("profile_not_written")));
    ASSERT_TRUE(test::WaitUntil([&] { return Item(kKeyboardRow).IsNotAnswering(); }, kWaitMs));
    auto* name = ui::FindControl<QLabel>(&Item(kKeyboardRow), QStringLiteral("device_select_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->text().contains(ui::TextOf(QStringLiteral("device_not_answering"))));

    // While silent, another action costs nothing more.
    took.restart();
    Keyboard().SaveKeysToDevice();
    EXPECT_LT(took.elapsed(), 100);

    board_->Faults().Clear();
    ASSERT_TRUE(test::WaitUntil([&] { return !Item(kKeyboardRow).IsNotAnswering(); }, kWaitMs));
    EXPECT_FALSE(name->text().contains(ui::TextOf(QStringLiteral("device_not_answering"))));
    // Replugged, the connection finishes the write.
    bus_->Unplug(board_);
    ASSERT_TRUE(test::WaitUntil([&] { return !Keyboard().IsCommandOpen(); }, kWaitMs));
    Connect();
    ASSERT_TRUE(test::WaitUntil([&] { return Bar().DeviceNote().isEmpty(); }, kWaitMs));
    ExpectBoard({});
}

}  // namespace
}  // namespace r88
