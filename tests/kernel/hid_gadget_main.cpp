// kernel_hid_gadget KIND NAME UDC [--ids VID:PID] [--control FIFO] [--seconds N]
// An emulated device (KIND: keyboard, mouse) as a configfs USB gadget bound
// to UDC, answered by sim/'s firmware until SIGTERM or N seconds (default
// 600). --ids gives the device other USB ids (a device that is not ours).
// --control FIFO takes one command a line: "press SLOT", "release SLOT",
// "tap SLOT COUNT" (key notifications of the firmware), "unplug", "plug".
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "sim/emulated_devices.h"
#include "tests/kernel/control_fifo.h"
#include "tests/kernel/configfs_hid_gadget.h"
#include "tests/kernel/hidg_bridge.h"

namespace {

std::atomic<bool> stopRequested{false};
void OnSignal(int) {
    stopRequested = true;
}

std::shared_ptr<r88::sim::EmulatedDevice> MakeDevice(const std::string& kind, const std::string& ids) {
    if (!ids.empty()) {
        unsigned vendor = 0, product = 0;
        if (std::sscanf(ids.c_str(), "%x:%x", &vendor, &product) != 2 || kind != "mouse") return nullptr;
        return r88::sim::MakeEmulatedMouse(static_cast<uint16_t>(vendor), static_cast<uint16_t>(product));
    }
    if (kind == "keyboard") return r88::sim::MakeEmulatedKeyboard();
    if (kind == "mouse") return r88::sim::MakeEmulatedMouse();
    return nullptr;
}

// The nodes appear once the gadget is bound (devtmpfs makes them a little later).
bool ServeWhenPresent(r88::kernel::HidgBridge& bridge, const r88::kernel::ConfigfsHidGadget& gadget,
                      size_t interfaces) {
    for (size_t i = 0; i < interfaces; ++i) {
        const std::string node = gadget.HidgNode(i);
        for (int tries = 0; tries < 500 && ::access(node.c_str(), F_OK) != 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!bridge.Serve(i, node)) {
            std::fprintf(stderr, "gadget: %s cannot be opened\n", node.c_str());
            return false;
        }
    }
    return true;
}

// Commands of the tests, one a line.
void ServeCommands(const std::string& fifo, r88::sim::EmulatedDevice& device, r88::kernel::HidgBridge& bridge,
                   r88::kernel::ConfigfsHidGadget& gadget, const std::string& udc) {
    r88::kernel::ServeControlLines(fifo, stopRequested, [&](const std::string& text) {
        std::istringstream line(text);
        std::string verb;
        int slot = 0, count = 1;
        line >> verb >> slot >> count;
        const auto key = static_cast<uint8_t>(slot);
        if (verb == "press") device.PressKey(key);
        if (verb == "release") device.ReleaseKey(key);
        for (int i = 0; verb == "tap" && i < count; ++i) {
            device.PressKey(key);
            device.ReleaseKey(key);
        }
        // The nodes go with the binding: the bridge lets go of them first.
        if (verb == "unplug") {
            bridge.Stop();
            gadget.Unbind();
        }
        if (verb == "plug" && gadget.Bind(udc)) ServeWhenPresent(bridge, gadget, device.Interfaces().size());
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: kernel_hid_gadget keyboard|mouse NAME UDC [--ids VID:PID] [--control FIFO] "
                     "[--seconds N]\n");
        return 2;
    }
    const std::string kind = argv[1], name = argv[2], udc = argv[3];
    std::string ids, fifo;
    int seconds = 600;
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--ids") ids = argv[i + 1];
        if (option == "--control") fifo = argv[i + 1];
        if (option == "--seconds") seconds = std::atoi(argv[i + 1]);
    }
    const auto device = MakeDevice(kind, ids);
    if (!device) {
        std::fprintf(stderr, "gadget: unknown kind or ids\n");
        return 2;
    }
    ::signal(SIGTERM, OnSignal);
    ::signal(SIGINT, OnSignal);
    device->AttachToBus(0);

    std::string problem;
    r88::kernel::ConfigfsHidGadget gadget(name, device->Model(), problem);
    if (!gadget.Valid()) {
        std::fprintf(stderr, "gadget: %s\n", problem.c_str());
        return 1;
    }
    r88::kernel::HidgBridge bridge(device);
    if (!gadget.Bind(udc)) {
        std::fprintf(stderr, "gadget: %s cannot be bound to %s\n", name.c_str(), udc.c_str());
        return 1;
    }
    if (!ServeWhenPresent(bridge, gadget, device->Interfaces().size())) return 1;
    std::fprintf(stderr, "gadget: %s (%04x:%04x) bound to %s\n", name.c_str(), device->Model().vendorId,
                 device->Model().productId, udc.c_str());
    std::thread commands;
    if (!fifo.empty()) commands = std::thread([&] { ServeCommands(fifo, *device, bridge, gadget, udc); });

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!stopRequested && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stopRequested = true;
    if (commands.joinable()) commands.join();
    bridge.Stop();
    gadget.Unbind();
    std::fprintf(stderr, "gadget: %s done, %lu reports to the device, %lu to the host\n", name.c_str(),
                 bridge.ReportsToDevice(), bridge.ReportsToHost());
    return 0;
}
