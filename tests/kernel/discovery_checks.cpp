// The hidraw backend and the discovery on the nodes the kernel made for the
// keyboard gadget and the USB/IP mouse pad and headset: interface numbers and collections
// as sysfs gives them, and unplug and replug as the discovery thread sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iostream>
#include <mutex>
#include <regex>

#include "device/device_discovery.h"
#include "platform/hidraw_backend.h"
#include "platform/window_messages.h"
#include "tests/kernel/kernel_rig.h"
#include "tests/kernel/udev_nodes.h"

namespace r88::kernel {
namespace {

// One interface slot the discovery must claim: its device type and subtype, and a regex the whole
// hidraw path must match.
struct ExpectedSlot {
    const char* what;
    uint16_t type;
    uint16_t subType;
    const char* path;  // the whole path, as a pattern
};

// Five slots: the keyboard and the mouse pad each by the command (col04) and notification (col03)
// collections of interface 1, and the headset by interface 3 alone.
constexpr ExpectedSlot kExpectedSlots[] = {
    {"keyboard command", kDeviceKeyboard, kSubTypeCommand,
     R"(^/dev/hidraw\d+#vid_320f&pid_502b&mi_01&col04$)"},
    {"keyboard notification", kDeviceKeyboard, kSubTypeNotification,
     R"(^/dev/hidraw\d+#vid_320f&pid_502b&mi_01&col03$)"},
    {"mouse pad command", kDeviceMousePad, kSubTypeCommand, R"(^/dev/hidraw\d+#vid_0c45&pid_6627&mi_01&col04$)"},
    {"mouse pad notification", kDeviceMousePad, kSubTypeNotification,
     R"(^/dev/hidraw\d+#vid_0c45&pid_6627&mi_01&col03$)"},
    {"headset", kDeviceHeadset, kSubTypeCommand, R"(^/dev/hidraw\d+#vid_0d8c&pid_01da&mi_03$)"},
};

// The hidraw node part of a path, before '#'. A path without '#' comes back whole, since npos
// takes the rest of the string.
std::string NodeOf(const std::string& path) {
    return path.substr(0, path.find('#'));
}

TEST(KernelDiscovery, ClaimsEverySupportedInterfaceByItsPath) {
    KERNEL_CHECK_NEEDS_GUEST();
    const auto slots = ScanSlots(std::make_shared<HidrawBackend>());
    for (const ExpectedSlot& expected : kExpectedSlots) {
        // FindConnected's result is checked for truth before its path is read, so a missing claim
        // fails here rather than crashing.
        const auto slot = FindConnected(slots, expected.type, expected.subType);
        ASSERT_TRUE(slot) << expected.what << " not claimed";
        EXPECT_TRUE(std::regex_match(slot->path, std::regex(expected.path)))
            << expected.what << ": " << slot->path;
    }
    // Command and notification collections share the one node of interface 1.
    for (const uint16_t type : {kDeviceKeyboard, kDeviceMousePad})
        EXPECT_EQ(NodeOf(FindConnected(slots, type, kSubTypeCommand)->path),
                  NodeOf(FindConnected(slots, type, kSubTypeNotification)->path))
            << "device type " << type;
    // A device of other ids with the same interfaces is listed but never claimed.
    size_t claimed = 0;
    for (const DeviceInterfaceSlot& slot : slots) claimed += slot.connected != 0 ? 1 : 0;
    // Exactly the five expected slots may be connected; a claim of the device with other ids would
    // raise the count.
    EXPECT_EQ(claimed, std::size(kExpectedSlots));
}

struct ListedCollection {
    const char* suffix;
    uint16_t usagePage;
    uint16_t usage;
};

TEST(KernelDiscovery, ListsEveryCollectionOfTheKeyboardWithItsUsages) {
    KERNEL_CHECK_NEEDS_GUEST();
    // Interface 0 is listed once, and interface 1 once per collection. Each collection has its
    // usage page and usage from the descriptor.
    constexpr ListedCollection kKeyboard[] = {
        {"#vid_320f&pid_502b&mi_00", 0x0001, 0x0006},
        {"#vid_320f&pid_502b&mi_01&col01", 0x0001, 0x0006},
        {"#vid_320f&pid_502b&mi_01&col02", 0x0001, 0x0080},
        {"#vid_320f&pid_502b&mi_01&col03", 0x000C, 0x0001},
        {"#vid_320f&pid_502b&mi_01&col04", 0xFF1C, 0x0092},
    };
    HidrawBackend backend;
    const auto set = backend.OpenInterfaceSet();
    ASSERT_TRUE(set);
    std::vector<std::string> paths;
    std::string path;
    // Items are read by index until the set reports no more; only paths of the 320f:502b device
    // are kept.
    for (size_t i = 0; set->Item(i, path) != HidEnumItem::kNoMoreItems; ++i)
        if (path.find("vid_320f&pid_502b") != std::string::npos) paths.push_back(path);
    ASSERT_EQ(paths.size(), std::size(kKeyboard)) << ::testing::PrintToString(paths);
    for (const ListedCollection& expected : kKeyboard) {
        SCOPED_TRACE(expected.suffix);
        const auto found = std::find_if(paths.begin(), paths.end(), [&](const std::string& p) {
            // The length check keeps a path that is nothing but the suffix from matching. Since
            // ends_with compares the whole tail, mi_00 cannot match an mi_01 path.
            return p.size() > std::strlen(expected.suffix) && p.ends_with(expected.suffix);
        });
        ASSERT_NE(found, paths.end());
        const auto connection = backend.Open(*found, HidOpenMode{});
        ASSERT_TRUE(connection);
        // at() throws on a collection index outside the descriptor's table instead of reading past
        // it.
        const HidCollection& collection =
            connection->Descriptor()->collections.at(connection->CollectionIndex());
        EXPECT_EQ(collection.usagePage, expected.usagePage);
        EXPECT_EQ(collection.usage, expected.usage);
        // bcdDevice and the serial number come from the gadget's USB device.
        EXPECT_EQ(connection->Attributes().versionNumber, 0x0107);
        EXPECT_EQ(connection->UnitId(), "serial R88K-0001");
    }
}

// Records when each slot was reported found and gone.
class TimedMessages : public IMessageSink {
public:
    // Posted messages are ignored; only sent ones are counted.
    void PostMessage(unsigned, uintptr_t, intptr_t) override {}
    intptr_t SendMessage(unsigned message, uintptr_t slot, intptr_t) override {
        if (message == kMsgDeviceFound) ++found_[slot];
        if (message == kMsgDeviceGone) ++gone_[slot];
        return 0;
    }
    int Found(size_t slot) const { return found_[slot].load(); }
    int Gone(size_t slot) const { return gone_[slot].load(); }

private:
    std::array<std::atomic<int>, 32> found_{};
    std::array<std::atomic<int>, 32> gone_{};
};

TEST(KernelDiscovery, SeesTheKeyboardUnpluggedAndPluggedAgain) {
    KERNEL_CHECK_NEEDS_GUEST();
    TimedMessages window;
    CDeviceDiscovery discovery(window, std::make_shared<HidrawBackend>());
    std::vector<size_t> keyboardSlots;
    for (size_t i = 0; i < discovery.SlotCount(); ++i)
        if (discovery.Slot(i)->type == kDeviceKeyboard && discovery.Slot(i)->vendorId != 0)
            keyboardSlots.push_back(i);
    // Of the keyboard-type slots, only those with a vendor id set are counted, and exactly two are
    // expected.
    ASSERT_EQ(keyboardSlots.size(), 2u);
    // all(&TimedMessages::Found) makes a predicate that is true once every keyboard slot has a
    // count of at least 1 of that kind; the member pointer is captured by value.
    const auto all = [&](auto count) {
        return [&, count] {
            for (size_t slot : keyboardSlots)
                if ((window.*count)(slot) < 1) return false;
            return true;
        };
    };
    discovery.Start();
    // Both slots must be found before the unplug, so a second Found count later can only come from
    // the replug.
    ASSERT_TRUE(WaitUntil(all(&TimedMessages::Found), std::chrono::seconds(5))) << "keyboard never found";

    ASSERT_TRUE(TellKeyboard("unplug"));
    const auto gone = WaitUntil(all(&TimedMessages::Gone), std::chrono::seconds(10));
    ASSERT_TRUE(TellKeyboard("plug"));
    // The replug needs a second Found on every keyboard slot, because the first was counted at
    // start.
    const auto back = WaitUntil(
        [&] {
            for (size_t slot : keyboardSlots)
                if (window.Found(slot) < 2) return false;
            return true;
        },
        std::chrono::seconds(15));
    // The discovery is stopped before the assertions, because a failed ASSERT returns from the
    // test at once.
    discovery.Stop();
    ASSERT_TRUE(gone) << "the unplug was not seen";
    ASSERT_TRUE(back) << "the replug was not seen";
    // udev tags the new nodes on its own time, after the discovery may have seen them.
    const auto tagged = WaitUntil(
        [] {
            int keyboardNodes = 0;
            for (const UdevHidrawNode& node : UdevHidrawNodes())
                keyboardNodes += node.ids == "320f:502b" && node.handled && node.uaccess ? 1 : 0;
            return keyboardNodes == 2;
        },
        std::chrono::seconds(10));
    EXPECT_TRUE(tagged) << "udev never tagged the replugged keyboard's nodes";
    // When udev never tagged the nodes, the tag time prints as -1.
    std::cout << "unplug seen after " << gone->count() << " ms, replug after " << back->count()
              << " ms, udev's tag " << (tagged ? tagged->count() : -1) << " ms after that\n";
    RecordProperty("unplug_ms", static_cast<int>(gone->count()));
    RecordProperty("replug_ms", static_cast<int>(back->count()));
    // The discovery scans every 100 ms; the kernel's part should be far below a second.
    EXPECT_LT(gone->count(), 2000);
    EXPECT_LT(back->count(), 8000);
}

}  // namespace
}  // namespace r88::kernel
