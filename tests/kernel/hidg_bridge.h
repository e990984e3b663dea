#pragma once
// Carries reports between a gadget's /dev/hidgN nodes and the emulated
// firmware: what the host's usbhid sends arrives on the node and goes to the
// firmware; what the firmware sends goes out on the node to the host.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/emulated_devices.h"
#include "sim/sim_connection.h"

namespace r88::kernel {

class HidgBridge {
public:
    explicit HidgBridge(std::shared_ptr<sim::EmulatedDevice> device) : device_(std::move(device)) {}
    ~HidgBridge();
    HidgBridge(const HidgBridge&) = delete;
    HidgBridge& operator=(const HidgBridge&) = delete;

    // Serves the device's interface `index` on `node`; false when the node cannot be opened.
    bool Serve(size_t index, const std::string& node);
    // Lets go of every node; Serve may start again.
    void Stop();

    unsigned long ReportsToDevice() const { return toDevice_.load(); }
    unsigned long ReportsToHost() const { return toHost_.load(); }

private:
    void CarryToDevice(size_t index, int fd, bool numbered);
    void CarryToHost(std::shared_ptr<sim::SimConnection> connection, int fd, bool numbered);

    std::shared_ptr<sim::EmulatedDevice> device_;
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long> toDevice_{0};
    std::atomic<unsigned long> toHost_{0};
    std::vector<int> fds_;
    std::vector<std::shared_ptr<sim::SimConnection>> connections_;
    std::vector<std::thread> threads_;
};

}  // namespace r88::kernel
