// The mouse pad's command channel end to end: CLightSettingsProtocol through
// hidraw, usbhid's interrupt pipes and the USB/IP host controller to sim/'s
// mouse pad firmware.
#include <gtest/gtest.h>

#include <algorithm>

#include "lighting/light_settings_protocol.h"
#include "platform/hidraw_backend.h"
#include "sim/emulated_devices.h"
#include "tests/kernel/kernel_rig.h"

namespace r88::kernel {
namespace {

// Each check needs the mouse pad's command interface connected in one scan and holds it open until
// TearDown; path_ keeps the node for a reopen.
class KernelPadChannel : public ::testing::Test {
protected:
    void SetUp() override {
        KERNEL_CHECK_NEEDS_GUEST();
        const auto command = FindConnected(ScanSlots(backend_), kDeviceMousePad, kSubTypeCommand);
        ASSERT_TRUE(command) << "the mouse pad is not there";
        path_ = command->path;
        ASSERT_TRUE(channel_.OpenHid(path_)) << path_;
    }
    void TearDown() override { channel_.CloseHid(); }

    std::shared_ptr<IHidBackend> backend_ = std::make_shared<HidrawBackend>();
    CHidCommandChannel channel_{backend_};
    std::string path_;
};

// The connection info read through hidraw and USB/IP must equal the leading bytes of a new
// emulated pad's info memory.
TEST_F(KernelPadChannel, ConnectionInfoIsTheFirmwaresBlock) {
    CLightSettingsProtocol pad(channel_);
    ASSERT_EQ(pad.ReadConnectionInfo(), kResultOk);
    const std::vector<uint8_t> factory = sim::MakeEmulatedMousePad()->Memory(sim::SimMemory::kInfo);
    ASSERT_GE(factory.size(), kInfoBlockSize);
    EXPECT_TRUE(std::equal(pad.Info().begin(), pad.Info().end(), factory.begin()));
}

// Writes a light state that differs from the factory's, then reads over a new open of the same
// node to see what the firmware stored.
TEST_F(KernelPadChannel, SettingsWriteIsReadBackOnAFreshConnection) {
    CLightSettingsProtocol pad(channel_);
    ASSERT_EQ(pad.ReadSettings(), kResultOk);
    // Copied before ApplyLightState changes the pad's image, so it serves as the baseline.
    const LightSettingsImage before = pad.Image();
    // Differs from the factory's in every field the state carries.
    const LightState state{.effect = 4,
                           .brightness = 3,
                           .speed = 1,
                           .direction = 1,
                           .multiColor = 0,
                           .red = 0x21,
                           .green = 0x43,
                           .blue = 0x65};
    pad.ApplyLightState(state);
    // The write targets the active profile read above, with the state's effect.
    ASSERT_EQ(pad.WriteSettings(pad.ActiveProfile(), state.effect), kResultOk);
    channel_.CloseHid();

    CHidCommandChannel again(backend_);
    ASSERT_TRUE(again.OpenHid(path_));
    CLightSettingsProtocol reread(again);
    ASSERT_EQ(reread.ReadSettings(), kResultOk);
    again.CloseHid();
    EXPECT_EQ(reread.ActiveProfile(), pad.ActiveProfile());
    // Only the fields the state carries may change: the baseline with the state copied in must
    // equal the re-read image exactly, and the inequality below shows the write changed something.
    LightSettingsImage expected = before;
    CopyLightState(state, expected);
    EXPECT_EQ(reread.Image(), expected) << ::testing::PrintToString(before);
    EXPECT_NE(reread.Image(), before);
}

}  // namespace
}  // namespace r88::kernel
