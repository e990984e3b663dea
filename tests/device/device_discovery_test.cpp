/*
 * Tests how the discovery worker scans the emulated HID bus and reports slots to a window through
 * posted and sent messages. RecordingWindow records every message and, for each sent one, reads
 * the discovery's slot at that moment. This lets the tests check that a slot was already filled or
 * freed when the window was told. CountingBus counts full enumerations, so a test can tell rescans
 * apart from the lighter checks made once every device is claimed. SetUp attaches the window
 * before any test starts the worker, and TearDown fails the test when Stop reports an overrun.
 */
#include "device/device_discovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "platform/hid_path.h"
#include "platform/trace.h"
#include "sim/emulated_devices.h"
#include "sim/emulated_firmware.h"
#include "sim/factory_memories.h"
#include "sim/report_descriptors.h"
#include "sim/sim_bus.h"

namespace r88 {
namespace {

using namespace std::chrono_literals;

// One message as the window got it: sent is true for SendMessage and false for PostMessage.
struct Message {
    unsigned msg;
    uintptr_t wParam;
    bool sent;
    bool slotSettled;  // what the window saw in the slot while handling a sent message
};

// Stands in for the main window: records messages and reads the slot as the
// UI thread would while a sent message is handled.
class RecordingWindow : public IMessageSink {
public:
    void Attach(const CDeviceDiscovery* discovery) { discovery_ = discovery; }

    // Posted messages carry no slot check, so they are recorded as settled and pass the
    // all-settled check in KeyboardComesAndGoes.
    void PostMessage(unsigned msg, uintptr_t wParam, intptr_t) override { Record({msg, wParam, false, true}); }
    intptr_t SendMessage(unsigned msg, uintptr_t wParam, intptr_t) override {
        bool settled = false;
        // A found message counts as settled only when the slot is connected and has a path; any
        // other sent message counts only when the slot is Free. An empty optional from Slot leaves
        // it unsettled. Attach must have run first, since discovery_ is dereferenced here.
        if (const auto slot = discovery_->Slot(wParam)) {
            settled = msg == kMsgDeviceFound ? slot->connected == 1 && !slot->path.empty() : slot->Free();
        }
        Record({msg, wParam, true, settled});
        return 0;
    }

    std::vector<Message> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<uintptr_t> Slots(unsigned msg) const {
        std::vector<uintptr_t> out;
        for (const Message& m : Messages())
            if (m.msg == msg) out.push_back(m.wParam);
        return out;
    }
    // Waits until `count` messages `msg` have come (at most `limit`).
    bool WaitFor(unsigned msg, size_t count, std::chrono::milliseconds limit = 2000ms) {
        std::unique_lock lock(mutex_);
        // The predicate form returns the predicate's final value, so false means fewer than count
        // such messages came within limit.
        return changed_.wait_for(lock, limit, [&] {
            return static_cast<size_t>(std::count_if(messages_.begin(), messages_.end(),
                                                     [&](const Message& m) { return m.msg == msg; })) >= count;
        });
    }

private:
    void Record(Message m) {
        {
            std::lock_guard lock(mutex_);
            messages_.push_back(m);
        }
        // The lock is released before notifying, so woken waiters do not block again at once on
        // the mutex.
        changed_.notify_all();
    }

    const CDeviceDiscovery* discovery_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Message> messages_;
};

// The emulated bus, counting how often the interfaces are enumerated.
class CountingBus : public sim::SimHidBus {
public:
    std::unique_ptr<IHidInterfaceSet> OpenInterfaceSet() override {
        ++enumerations;
        return SimHidBus::OpenInterfaceSet();
    }
    // Atomic because the discovery's worker increments it while the test thread reads it.
    std::atomic<int> enumerations{0};
};

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override { window_.Attach(&discovery_); }
    void TearDown() override { EXPECT_NE(discovery_.Stop(), WorkerStopResult::kOverran); }

    // The slots the keyboard's collections claim, in the order the bus lists them.
    std::vector<uintptr_t> KeyboardSlotsInEnumerationOrder() const {
        std::vector<uintptr_t> order;
        for (const std::string& p : bus_->Paths()) {
            // Only the keyboard's interface 1 counts. Collection 4 maps to slot 0 and collection 3
            // to slot 1, so if the bus lists col03 first the result is {1, 0}.
            if (ParseProductId(p) != 0x502B || ParseInterfaceNumber(p) != 1) continue;
            if (ParseCollectionNumber(p) == 4) order.push_back(0);
            if (ParseCollectionNumber(p) == 3) order.push_back(1);
        }
        return order;
    }

    std::shared_ptr<CountingBus> bus_ = std::make_shared<CountingBus>();
    RecordingWindow window_;
    CDeviceDiscovery discovery_{window_, bus_};
};

TEST_F(DiscoveryTest, NothingSupportedPluggedGivesOneApplicationMessageAndNothingElse) {
    // The mouse of this configuration has ids 0, like the rows that stand for kinds that never connect.
    bus_->Plug(sim::MakeEmulatedMouse());
    discovery_.Start();
    ASSERT_TRUE(window_.WaitFor(kMsgApplication, 1));
    while (bus_->enumerations < 4) std::this_thread::sleep_for(10ms);
    const std::vector<Message> messages = window_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].msg, kMsgApplication);
    EXPECT_FALSE(messages[0].sent);
    for (const DeviceInterfaceSlot& s : discovery_.Slots()) EXPECT_TRUE(s.Free());
}

TEST_F(DiscoveryTest, KeyboardComesAndGoes) {
    discovery_.Start();
    ASSERT_TRUE(window_.WaitFor(kMsgApplication, 1));
    auto keyboard = sim::MakeEmulatedKeyboard();
    bus_->Plug(keyboard);
    ASSERT_TRUE(window_.WaitFor(kMsgDeviceFound, 2));
    // Found messages must follow the bus's listing order, not the slot order.
    EXPECT_EQ(window_.Slots(kMsgDeviceFound), KeyboardSlotsInEnumerationOrder());
    const std::optional<DeviceInterfaceSlot> command = discovery_.Slot(0);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->connected, 1);
    EXPECT_NE(command->path.find("mi_01&col04"), std::string::npos);

    // Gone within the discovery's poll (100 ms), with room for a loaded machine.
    const auto unplugged = std::chrono::steady_clock::now();
    bus_->Unplug(keyboard);
    ASSERT_TRUE(window_.WaitFor(kMsgDeviceGone, 2, 1000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - unplugged, 3 * std::chrono::milliseconds(kDiscoveryPeriodMs));
    std::vector<uintptr_t> gone = window_.Slots(kMsgDeviceGone);
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<uintptr_t>{0, 1}));
    // No sent message may reach the window before its slot has been filled or freed.
    for (const Message& m : window_.Messages()) EXPECT_TRUE(m.slotSettled) << m.msg << " " << m.wParam;
    EXPECT_EQ(window_.Slots(kMsgApplication).size(), 1u);

    // Plugged again, it is found again.
    bus_->Plug(keyboard);
    EXPECT_TRUE(window_.WaitFor(kMsgDeviceFound, 4));
}

TEST_F(DiscoveryTest, AllDevicesClaimedStopsTheEnumeration) {
    bus_->Plug(sim::MakeEmulatedKeyboard());
    bus_->Plug(sim::MakeEmulatedMousePad());
    bus_->Plug(sim::MakeEmulatedHeadset());
    discovery_.Start();
    ASSERT_TRUE(window_.WaitFor(kMsgDeviceFound, 5));
    std::vector<uintptr_t> found = window_.Slots(kMsgDeviceFound);
    std::sort(found.begin(), found.end());
    // The keyboard, mouse pad and headset together claim these five slots.
    EXPECT_EQ(found, (std::vector<uintptr_t>{0, 1, 4, 5, 6}));
    const int enumerations = bus_->enumerations;
    // 350 ms spans more than three discovery periods, so a rescan would have shown in the count.
    std::this_thread::sleep_for(350ms);
    EXPECT_EQ(bus_->enumerations, enumerations);  // presence checks only

    {
        TraceCapture trace;
        EXPECT_EQ(discovery_.Stop(), WorkerStopResult::kStopped);
        EXPECT_TRUE(trace.Contains(kTraceDiscoveryExit));
        EXPECT_TRUE(trace.Contains("所有对象处于激发状态\n"));
    }
    bus_->UnplugAll();
}

TEST_F(DiscoveryTest, VendorCollectionWithAnotherUsagePageIsNeverClaimed) {
    // The descriptor is copied so the shared sample is not changed.
    std::vector<uint8_t> descriptor(sim::GamingInterfaceDescriptor().begin(), sim::GamingInterfaceDescriptor().end());
    const uint8_t vendorPage[] = {0x06, 0x1C, 0xFF};
    // In HID descriptors 0x06 starts a two-byte usage page, little-endian, so these bytes are the
    // vendor page 0xFF1C. at[1] is its low byte.
    const auto at = std::search(descriptor.begin(), descriptor.end(), std::begin(vendorPage), std::end(vendorPage));
    ASSERT_NE(at, descriptor.end());
    at[1] = 0x1D;  // usage page 0xFF1D
    sim::SimDeviceModel model{"keyboard", 0x320F, 0x502B, 0x0107, {{1, descriptor}}};
    auto firmware = std::make_shared<sim::EmulatedFirmware>(sim::KeyboardFactoryMemories(), 1);
    bus_->Plug(std::make_shared<sim::SimDevice>(model, firmware));

    discovery_.Start();
    ASSERT_TRUE(window_.WaitFor(kMsgDeviceFound, 1));
    const int enumerations = bus_->enumerations;
    while (bus_->enumerations < enumerations + 3) std::this_thread::sleep_for(10ms);
    // Only slot 1 is claimed; the collection with the changed page never takes slot 0.
    EXPECT_EQ(window_.Slots(kMsgDeviceFound), std::vector<uintptr_t>{1});
    EXPECT_TRUE(discovery_.Slot(0)->Free());
    // An index equal to SlotCount is one past the end, so Slot returns empty.
    EXPECT_FALSE(discovery_.Slot(discovery_.SlotCount()));
}

TEST_F(DiscoveryTest, AFailedEnumerationEndsTheThread) {
    // The first enumeration fails at once, which ends the worker.
    bus_->InjectEnumerationFault({.kind = sim::EnumerationFault::Kind::kFailIndex, .index = 0});
    TraceCapture trace;
    discovery_.Start();
    // The worker is polled for up to 200 × 5 ms = 1 s.
    for (int i = 0; i < 200 && discovery_.Running(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(discovery_.Running());
    EXPECT_TRUE(trace.Contains(kTraceDiscoveryExit));
    // A failed first enumeration sends nothing, not even the application message.
    EXPECT_TRUE(window_.Messages().empty());
}

}  // namespace
}  // namespace r88
