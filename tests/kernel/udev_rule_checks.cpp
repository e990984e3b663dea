// The project's udev rule (data/udev/70-vantiro-r88.rules), installed in the
// guest's real udev: the uaccess tag on the hidraw nodes of our devices and
// on no other hidraw node (a mouse gadget with other ids is plugged for that).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "device/device_tables.h"
#include "tests/kernel/kernel_rig.h"
#include "tests/kernel/udev_nodes.h"

namespace r88::kernel {
namespace {

std::set<std::string> OurIds() {
    std::set<std::string> ids;
    for (const SupportedInterface& row : kSupportedInterfaces) {
        if (row.vendorId == 0) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%04x:%04x", row.vendorId, row.productId);
        ids.insert(text);
    }
    return ids;
}

TEST(KernelUdevRule, TagsOurHidrawNodesUaccessAndNoOther) {
    KERNEL_CHECK_NEEDS_GUEST();
    // Nodes of a replug earlier in the run may still be on udev's queue.
    std::vector<UdevHidrawNode> nodes;
    ASSERT_TRUE(WaitUntil(
        [&] {
            nodes = UdevHidrawNodes();
            return std::all_of(nodes.begin(), nodes.end(), [](const UdevHidrawNode& n) { return n.handled; });
        },
        std::chrono::seconds(10)))
        << "udev did not handle every hidraw node";
    const std::set<std::string> ours = OurIds();
    std::map<std::string, int> seen;
    for (const UdevHidrawNode& node : nodes) {
        SCOPED_TRACE(node.devnode + " " + node.ids);
        EXPECT_EQ(node.uaccess, ours.count(node.ids) > 0);
        ++seen[node.ids];
    }
    // Both keyboard interfaces, the pad's and the headset's HID interface, and the stranger's two.
    EXPECT_EQ(seen["320f:502b"], 2);
    EXPECT_EQ(seen["0c45:6627"], 1);
    EXPECT_EQ(seen["0d8c:01da"], 1);
    EXPECT_EQ(seen[RigValue("KERNEL_TEST_STRANGER_IDS")], 2);
}

}  // namespace
}  // namespace r88::kernel
