#pragma once
// The hidraw nodes as the guest's udev database holds them: the USB ids of
// the device above each node, whether udev has handled it, and its uaccess tag.
#include <string>
#include <vector>

namespace r88::kernel {

struct UdevHidrawNode {
    std::string devnode;
    std::string ids;  // "vvvv:pppp" of the USB device above it
    bool handled = false;
    bool uaccess = false;
};

std::vector<UdevHidrawNode> UdevHidrawNodes();

}  // namespace r88::kernel
