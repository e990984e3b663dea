#pragma once
// A sysfs tree with hidraw nodes as the kernel lays it out, for backends that
// list and describe nodes without udev, and node access that refuses every
// open as the kernel does for a node this user has no rights on (whoever runs
// the tests, root included).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/hidraw_backend.h"

namespace r88::test {

class DeniedNodeAccess : public IHidrawNodeAccess {
public:
    int Open(const std::string&, int) override {
        errno = EACCES;
        return -1;
    }
    bool GetRawInfo(int, uint16_t&, uint16_t&) override { return false; }
    bool GetReportDescriptor(int, std::vector<uint8_t>&) override { return false; }
    bool SendOutputReport(int, std::span<const uint8_t>) override { return false; }
};

// Node n in the sysfs tree at root as the kernel lays it out:
// class/hidraw/hidrawN/device -> the HID device, inside the USB interface
// (none given: directly inside the USB device), inside the USB device.
inline void WriteHidrawNode(const std::filesystem::path& root, int n, uint16_t vid, uint16_t pid,
                            std::optional<int> interfaceNumber, std::span<const uint8_t> descriptor) {
    namespace fs = std::filesystem;
    const auto write = [](const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    };
    const fs::path usbDevice = root / "devices" / ("usb" + std::to_string(n));
    fs::path parent = usbDevice;
    if (interfaceNumber) {
        parent = usbDevice / ("1-" + std::to_string(n) + ":1." + std::to_string(*interfaceNumber));
        fs::create_directories(parent);
        write(parent / "bInterfaceNumber", "0" + std::to_string(*interfaceNumber) + "\n");
        write(usbDevice / "bcdDevice", "0107\n");
    }
    char hidName[64];
    std::snprintf(hidName, sizeof hidName, "0003:%04X:%04X.%04X", vid, pid, n);
    const fs::path hid = parent / hidName;
    fs::create_directories(hid);
    char uevent[128];
    std::snprintf(uevent, sizeof uevent, "DRIVER=hid-generic\nHID_ID=0003:%08X:%08X\nHID_NAME=Test\n", vid,
                  pid);
    write(hid / "uevent", uevent);
    write(hid / "report_descriptor", std::string(descriptor.begin(), descriptor.end()));
    const fs::path node = root / "class" / "hidraw" / ("hidraw" + std::to_string(n));
    fs::create_directories(node);
    fs::create_directory_symlink(hid, node / "device");
}

class FakeSysfs {
public:
    explicit FakeSysfs(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "class" / "hidraw");
    }
    ~FakeSysfs() { std::filesystem::remove_all(root_); }
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;

    // class/hidraw/hidrawN/device -> the HID device, inside the USB interface.
    void AddNode(int n, uint16_t vid, uint16_t pid, int interfaceNumber,
                 std::span<const uint8_t> descriptor) {
        WriteHidrawNode(root_, n, vid, pid, interfaceNumber, descriptor);
    }

    // The backend on this tree whose every node open is refused.
    std::shared_ptr<HidrawBackend> DeniedBackend() const {
        return std::make_shared<HidrawBackend>(HidrawBackendOptions{root_.string(), "/dev"},
                                               std::make_unique<DeniedNodeAccess>());
    }

private:
    std::filesystem::path root_;
};

}  // namespace r88::test
