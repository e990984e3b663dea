/*
 * Walks udev's hidraw devices and records, for each, its device node, whether udev has finished
 * initializing it, its uaccess tag, and the vendor:product ids of its USB device ancestor. The
 * udev handles sit in unique_ptrs whose deleter unrefs each kind, so every skip and return drops
 * them.
 */
#include "tests/kernel/udev_nodes.h"

#include <libudev.h>

#include <memory>

namespace r88::kernel {
namespace {

// One overload per handle type, so UdevPtr<T> calls the matching unref.
struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

}  // namespace

std::vector<UdevHidrawNode> UdevHidrawNodes() {
    std::vector<UdevHidrawNode> nodes;
    UdevPtr<udev> context(udev_new());
    if (!context) return nodes;
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw");
    udev_enumerate_scan_devices(enumerate.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        // Entries are syspaths; a device that vanished since the scan yields null and is skipped.
        UdevPtr<udev_device> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) continue;
        UdevHidrawNode node;
        const char* devnode = udev_device_get_devnode(device.get());
        node.devnode = devnode != nullptr ? devnode : "";
        // Both calls report true as a positive value, so only that counts.
        node.handled = udev_device_get_is_initialized(device.get()) > 0;
        node.uaccess = udev_device_has_tag(device.get(), "uaccess") > 0;
        // The parent belongs to the child: no unref.
        if (udev_device* usb =
                udev_device_get_parent_with_subsystem_devtype(device.get(), "usb", "usb_device")) {
            const char* vendor = udev_device_get_sysattr_value(usb, "idVendor");
            const char* product = udev_device_get_sysattr_value(usb, "idProduct");
            // A missing attribute reads "?", so a device lacking idProduct gives vvvv:?; without a
            // USB ancestor ids stays empty.
            node.ids =
                std::string(vendor != nullptr ? vendor : "?") + ":" + (product != nullptr ? product : "?");
        }
        nodes.push_back(node);
    }
    return nodes;
}

}  // namespace r88::kernel
