// The emulated bus queues input reports as hidraw does: every open file of a
// node (one node per interface) gets all of that node's reports in a ring of
// 64 that drops the newest when full; a read passes over the reports of
// collections other than the one it was opened on.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "device/hid_command_channel.h"
#include "device/hid_device.h"
#include "device/notification_reader.h"
#include "sim/emulated_devices.h"
#include "sim/sim_bus.h"
#include "sim/sim_connection.h"
#include "tests/sim/fresh_host_fixture.h"

namespace r88::sim {
namespace {

using namespace std::chrono_literals;

// clang-format off
// Two vendor collections, reports 1 and 2, eight bytes in each.
const std::vector<uint8_t> kTwoCollections = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01,
    0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0xC0,
    0x06, 0x00, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x02,
    0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0xC0,
};
// clang-format on

class NodeQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus_->Plug(device_);
        ASSERT_EQ(bus_->Paths().size(), 4u);
    }

    // A new reader on `fragment` ("mi_00&col01").
    std::unique_ptr<CHidDevice> OpenOn(const std::string& fragment) {
        for (const std::string& p : bus_->Paths()) {
            if (p.find(fragment) == std::string::npos) continue;
            auto hid = std::make_unique<CHidDevice>(bus_);
            if (hid->Open(p, true, false, true, false)) return hid;
        }
        ADD_FAILURE() << fragment;
        return nullptr;
    }
    bool Send(uint16_t interfaceNumber, uint8_t reportId, uint8_t mark, unsigned delayMs = 0) {
        const uint8_t report[9] = {reportId, mark};
        return device_->SendInputReport(interfaceNumber, report, delayMs);
    }
    // The mark of each report `hid` hands out before it has none ready.
    static std::vector<int> Drain(CHidDevice& hid) {
        std::vector<int> marks;
        uint8_t report[9];
        while (hid.Read(report, sizeof report, 0)) marks.push_back(report[1]);
        return marks;
    }
    static std::vector<int> Marks(int from, int to) {
        std::vector<int> marks;
        for (int m = from; m < to; ++m) marks.push_back(m);
        return marks;
    }

    std::shared_ptr<SimHidBus> bus_ = std::make_shared<SimHidBus>();
    std::shared_ptr<SimDevice> device_ = std::make_shared<SimDevice>(
        SimDeviceModel{"two nodes", 0x1234, 0x0042, 0, {{0, kTwoCollections}, {1, kTwoCollections}}},
        nullptr);
};

TEST_F(NodeQueueTest, EveryOpenFileOfTheNodeGetsEveryReportOfIt) {
    auto first = OpenOn("mi_00&col01");
    auto second = OpenOn("mi_00&col01");
    auto neighbour = OpenOn("mi_00&col02");
    auto otherNode = OpenOn("mi_01&col01");
    ASSERT_TRUE(first && second && neighbour && otherNode);

    // 64 reports of collection 1 fill the ring of every file of node 0,
    // the one opened on collection 2 too: its own report finds no room.
    for (int m = 0; m < 64; ++m) ASSERT_TRUE(Send(0, 1, static_cast<uint8_t>(m)));
    auto late = OpenOn("mi_00&col02");  // opened after them: an empty ring
    ASSERT_TRUE(late);
    ASSERT_TRUE(Send(0, 2, 200));
    EXPECT_EQ(Drain(*neighbour), std::vector<int>{});
    EXPECT_EQ(Drain(*late), std::vector<int>{200});
    EXPECT_EQ(Drain(*first), Marks(0, 64));
    EXPECT_EQ(Drain(*second), Marks(0, 64));

    // The other interface is another node, whose rings stayed empty.
    ASSERT_TRUE(Send(1, 1, 7));
    EXPECT_EQ(Drain(*otherNode), std::vector<int>{7});
    EXPECT_EQ(Drain(*first), std::vector<int>{});
}

TEST_F(NodeQueueTest, AFullRingKeepsItsOldestReportsAndDropsTheNewest) {
    auto hid = OpenOn("mi_00&col01");
    auto reading = OpenOn("mi_00&col01");
    ASSERT_TRUE(hid && reading);
    std::vector<int> readAlong;
    for (int m = 0; m < 70; ++m) {
        ASSERT_TRUE(Send(0, 1, static_cast<uint8_t>(m)));
        const std::vector<int> got = Drain(*reading);
        readAlong.insert(readAlong.end(), got.begin(), got.end());
    }
    EXPECT_EQ(kHidrawRingReports, 64u);
    EXPECT_EQ(Drain(*hid), Marks(0, 64));
    EXPECT_EQ(readAlong, Marks(0, 70));  // a file that keeps reading loses nothing
    ASSERT_TRUE(Send(0, 1, 100));        // room again
    EXPECT_EQ(Drain(*hid), std::vector<int>{100});
}

TEST_F(NodeQueueTest, AReportTakesItsPlaceInTheRingWhenItArrives) {
    auto hid = OpenOn("mi_00&col01");
    ASSERT_TRUE(hid);
    for (int m = 0; m < 64; ++m) ASSERT_TRUE(Send(0, 1, static_cast<uint8_t>(m)));
    ASSERT_TRUE(Send(0, 1, 99, 300));  // still on its way while the ring is full
    uint8_t report[9];
    ASSERT_TRUE(hid->Read(report, sizeof report, 0));
    EXPECT_EQ(report[1], 0);
    // It arrives when one place is free, after the reports sent before it.
    std::vector<int> rest;
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(hid->Read(report, sizeof report, 2000)) << i;
        rest.push_back(report[1]);
    }
    std::vector<int> expected = Marks(1, 64);
    expected.push_back(99);
    EXPECT_EQ(rest, expected);
}

// The keyboard's command collection and its notification collection are one
// node: the command channel and the notification reader each get both kinds
// of report and each hands out only its own.
TEST(NodeQueueKeyboard, CommandsAndNotificationsShareTheNodeWithoutMixing) {
    auto bus = std::make_shared<SimHidBus>();
    bus->SetReplyLatency(2);
    auto keyboard = MakeEmulatedKeyboard();
    bus->Plug(keyboard);
    const std::string commandPath = test::CommandInterfacePath(*bus);
    std::string notificationPath = commandPath;
    notificationPath.replace(notificationPath.size() - 2, 2, "03");

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<NotificationEvent> events;
    CNotificationReader reader(bus);
    reader.SetKeyEvents(true);
    reader.SetHandler([&](const NotificationEvent& e) {
        {
            std::lock_guard lock(mutex);
            events.push_back(e);
        }
        changed.notify_all();
    });
    ASSERT_TRUE(reader.OpenNotifications(notificationPath));
    CHidCommandChannel channel(bus);
    ASSERT_TRUE(channel.OpenHid(commandPath));

    constexpr int kRounds = 20;
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_TRUE(keyboard->PressKey(static_cast<uint8_t>(i)));
        std::vector<uint8_t> info(kInfoBlockSize, 0);
        ASSERT_EQ(channel.CMD_READ_INFO(info), kResultOk) << "round " << i;
        EXPECT_EQ(info[5], 126) << "round " << i;
        ASSERT_TRUE(keyboard->ReleaseKey(static_cast<uint8_t>(i)));
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 2s, [&] { return events.size() >= 2 * kRounds; }));
    }
    reader.CloseNotifications();
    channel.CloseHid();
    ASSERT_EQ(events.size(), 2u * kRounds);
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_EQ(events[2 * i].kind, NotificationEvent::Kind::kKeyDown);
        EXPECT_EQ(events[2 * i].keySlot, i);
        EXPECT_EQ(events[2 * i + 1].kind, NotificationEvent::Kind::kKeyUp);
    }
}

}  // namespace
}  // namespace r88::sim
