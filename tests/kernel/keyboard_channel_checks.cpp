// The keyboard's command channel end to end: CKeyboardProtocol and the
// profile write sequences through hidraw, usbhid's interrupt pipes and f_hid
// to sim/'s keyboard firmware, and its key notifications on the same node.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "device/notification_reader.h"
#include "keyboard/keyboard_protocol.h"
#include "keyboard/keyboard_write_sequences.h"
#include "platform/hidraw_backend.h"
#include "sim/emulated_devices.h"
#include "tests/kernel/kernel_rig.h"

namespace r88::kernel {
namespace {

// Each check starts from one discovery scan that must find both keyboard interfaces connected, and
// holds the command interface open until TearDown.
class KernelKeyboardChannel : public ::testing::Test {
protected:
    void SetUp() override {
        KERNEL_CHECK_NEEDS_GUEST();
        const auto slots = ScanSlots(backend_);
        const auto command = FindConnected(slots, kDeviceKeyboard, kSubTypeCommand);
        const auto notification = FindConnected(slots, kDeviceKeyboard, kSubTypeNotification);
        // Both slots are required because the notification check reads the second node; its path
        // is kept for that.
        ASSERT_TRUE(command && notification) << "the keyboard is not there";
        notificationPath_ = notification->path;
        ASSERT_TRUE(channel_.OpenHid(command->path)) << command->path;
    }
    // TearDown closes again even after a check that closed the channel itself.
    void TearDown() override { channel_.CloseHid(); }

    // backend_ is declared before channel_, so it is built first and channel_ can take it in its
    // initializer.
    std::shared_ptr<IHidBackend> backend_ = std::make_shared<HidrawBackend>();
    CHidCommandChannel channel_{backend_};
    std::string notificationPath_;
};

// The info block read over the real kernel path must equal the leading bytes of a freshly made
// emulated keyboard's info memory, and SlotCount must equal that memory's slot count byte.
TEST_F(KernelKeyboardChannel, ConnectionReadGivesTheFirmwaresBlocksAndASlotMap) {
    CKeyboardProtocol keyboard(channel_);
    ASSERT_EQ(keyboard.ReadConnection(), kResultOk);
    const std::vector<uint8_t> factory = sim::MakeEmulatedKeyboard()->Memory(sim::SimMemory::kInfo);
    // Guards the comparison below against a factory memory shorter than an info block.
    ASSERT_GE(factory.size(), kInfoBlockSize);
    EXPECT_TRUE(std::equal(keyboard.Info().begin(), keyboard.Info().end(), factory.begin()));
    EXPECT_TRUE(keyboard.HasSlotMap());
    EXPECT_EQ(keyboard.SlotCount(), factory[CKeyboardProtocol::kInfoSlotCount]);
}

TEST_F(KernelKeyboardChannel, ProfileWriteIsReadBackOnAFreshConnection) {
    CKeyboardProtocol keyboard(channel_);
    ASSERT_EQ(keyboard.ReadConnection(), kResultOk);
    KeyboardProfileWrite profile;
    profile.keyList = CompleteKeyList({});
    profile.light = LightState{.effect = 3,
                               .brightness = 2,
                               .speed = 1,
                               .direction = 1,
                               .multiColor = 0,
                               .red = 0x12,
                               .green = 0x34,
                               .blue = 0x56};
    // Each word packs a low and a high 16-bit half: 1u | 3u << 16 is 0x00030001.
    profile.system.words = {0, 1u | 3u << 16, 1u | 1u << 16};
    const KeyboardWriteOutcome outcome = WriteSelectedProfile(keyboard, profile);
    EXPECT_TRUE(outcome.complete);
    // The first connection is closed so the read-back goes over a new open and sees only what the
    // firmware stored.
    channel_.CloseHid();

    // What the firmware keeps, asked anew on another open of the node.
    CHidCommandChannel again(backend_);
    // A new scan finds the command node again for the second open.
    const auto command = FindConnected(ScanSlots(backend_), kDeviceKeyboard, kSubTypeCommand);
    ASSERT_TRUE(command && again.OpenHid(command->path));
    CKeyboardProtocol reread(again);
    LightState light;
    KeyboardSystemSettings system;
    ASSERT_EQ(reread.ReadSettings(light, system), kResultOk);
    again.CloseHid();
    EXPECT_EQ(light, profile.light);
    // The whole record as written; byte 0 is the active profile, which the read fills in.
    const KeyboardSettingsRecord written = EncodeKeyboardSettings(profile.light, profile.system);
    EXPECT_TRUE(std::equal(written.begin() + 1, written.end(), reread.Record().begin() + 1));
}

TEST_F(KernelKeyboardChannel, KeyNotificationsArriveWhileCommandsRun) {
    constexpr int kTaps = 25;
    constexpr uint8_t kSlot = 7;
    std::atomic<int> downs{0}, ups{0}, outOfOrder{0};
    CNotificationReader reader(backend_);
    reader.SetKeyEvents(true);
    // A down is in order only when downs equals ups before it, an up only when ups equals downs
    // after it: down, up, down passes, while down, down counts one disorder at the second down.
    reader.SetHandler([&](const NotificationEvent& e) {
        if (e.keySlot != kSlot) return;
        if (e.kind == NotificationEvent::Kind::kKeyDown && downs++ != ups) ++outOfOrder;
        if (e.kind == NotificationEvent::Kind::kKeyUp && ++ups != downs) ++outOfOrder;
    });
    ASSERT_TRUE(reader.OpenNotifications(notificationPath_));

    CKeyboardProtocol keyboard(channel_);
    std::atomic<bool> commandsDone{false};
    int failedCommands = 0, commands = 0;
    // Runs settings reads back to back on the command node while key notifications arrive on the
    // other node, so both paths use the device at once; the plain counters are read only after
    // join.
    std::thread commandThread([&] {
        while (!commandsDone) {
            LightState light;
            KeyboardSystemSettings system;
            failedCommands += keyboard.ReadSettings(light, system) == kResultOk ? 0 : 1;
            ++commands;
        }
    });
    // Asks the keyboard program to tap slot 7 kTaps times; false when its FIFO has no reader.
    ASSERT_TRUE(TellKeyboard("tap " + std::to_string(kSlot) + " " + std::to_string(kTaps)));
    // Done once all 25 key ups have arrived, with up to 10 s for them.
    const auto all = WaitUntil([&] { return ups.load() >= kTaps; }, std::chrono::seconds(10));
    // The command thread stops before the results are checked, so the count of commands is final.
    commandsDone = true;
    commandThread.join();
    reader.CloseNotifications();
    EXPECT_TRUE(all) << downs << " key downs and " << ups << " key ups of " << kTaps;
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_GT(commands, 0);
    EXPECT_EQ(failedCommands, 0) << "of " << commands << " settings reads";
}

}  // namespace
}  // namespace r88::kernel
