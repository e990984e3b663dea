#pragma once
// The window with a mouse that connects. Its device tables give the mouse's
// rows ids of the test's choosing, by cable and through a receiver that is
// the cable's partner, so an emulated mouse plugged into the bus is found by
// the discovery like any device and the mouse page runs its real connection
// path (the first read, the light thread, the power poll).
//
//   class MyMouseTest : public test::EmulatedMouseWindowTest {};
//   TEST_F(MyMouseTest, ...) {
//       ASSERT_TRUE(ConnectMouse());          // by cable; ConnectMouse(receiver_) through the receiver
//       Mouse().MouseProfile() ...;           // the page's profile
//       cable_->Memory(sim::SimMemory::kData) // what the mouse holds now
//   }
#include <memory>

#include "device/qt/device_option_ui.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "sim/emulated_devices.h"
#include "tests/app/emulated_window_test.h"
#include "tests/device/mouse_test_tables.h"
#include "tests/ui/wait.h"

namespace r88::test {

class EmulatedMouseWindowTest : public EmulatedWindowTest {
protected:
    static constexpr int kMouseWaitMs = 5000;

    EmulatedMouseWindowTest() { tables_ = mouseTables_.tables; }

    COrvaneMouseDevice& Mouse() { return static_cast<COrvaneMouseDevice&>(Device(kMouseRow)); }

    // Plugs `device` (the cable mouse unless told; the receiver connects the
    // page as well) and waits until the mouse page has done its first read.
    // False when it did not in time.
    bool ConnectMouse(const std::shared_ptr<sim::EmulatedDevice>& device = nullptr) {
        bus_->Plug(device ? device : cable_);
        return WaitUntil([&] { return Item(kMouseRow).TimerActive(CDeviceOptionUI::kTimerLightFrame); },
                         kMouseWaitMs);
    }

    MouseTables mouseTables_ = MakeMouseTables();
    std::shared_ptr<sim::EmulatedDevice> cable_ = sim::MakeEmulatedMouse(kMouseVendorId, kMouseCableId);
    // The same mouse through its receiver: one set of memories behind both.
    std::shared_ptr<sim::EmulatedDevice> receiver_ =
        sim::MakeEmulatedMouseReceiver(*cable_, kMouseVendorId, kMouseReceiverId);
};

}  // namespace r88::test
