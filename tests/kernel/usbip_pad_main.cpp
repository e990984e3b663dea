// kernel_usbip_pad PORT [--control FIFO] [--light-stats FILE] [--seconds N]
// The mouse pad plugged into port PORT of the kernel's USB/IP host controller,
// so that the real usbhid binds to its HID interface (number 1, with
// interrupt IN and OUT endpoints). sim/'s mouse pad firmware answers it.
// --control FIFO takes one command a line, for the fault checks:
//   hold / release    OUT transfers wait, as on a device that stopped reading
//                     its OUT endpoint; release takes the waiting ones
//   mute / unmute     OUT transfers are taken but never reach the firmware:
//                     replies that never come
//   unplug-after N    the N-th OUT transfer from now is not taken and the
//                     device goes (the link closes in the middle of a write)
//   unplug / plug     the device goes, and comes back with its memories
// --light-stats FILE writes the firmware's light frame counts (sim/light_stats_file.h).
// Ends on SIGTERM or after N seconds (default 600).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/emulated_devices.h"
#include "sim/light_stats_file.h"
#include "sim/sim_connection.h"
#include "tests/kernel/control_fifo.h"
#include "tests/kernel/usb_hid_device_model.h"
#include "tests/kernel/usbip_link.h"

namespace {

using r88::kernel::UsbipLink;
using r88::kernel::UsbipRequest;

std::atomic<bool> stopRequested{false};

// The transfers that wait on the current link: interrupt-IN ones for the
// firmware's next input report, OUT ones held back by "hold".
class PendingTransfers {
public:
    // A new link (or none): what waited on the old one is gone with it.
    void SetLink(UsbipLink* link) {
        std::lock_guard lock(mutex_);
        link_ = link;
        interrupts_.clear();
        reports_.clear();
        held_.clear();
    }
    void AddInterrupt(UsbipRequest request) {
        std::lock_guard lock(mutex_);
        interrupts_.push_back(std::move(request));
        wake_.notify_all();
    }
    void AddInputReport(std::vector<uint8_t> report) {
        std::lock_guard lock(mutex_);
        if (link_ == nullptr) return;
        reports_.push_back(std::move(report));
        wake_.notify_all();
    }
    void Hold(UsbipRequest request) {
        std::lock_guard lock(mutex_);
        held_.push_back(std::move(request));
    }
    std::deque<UsbipRequest> TakeHeld() {
        std::lock_guard lock(mutex_);
        return std::exchange(held_, {});
    }
    bool Unlink(uint32_t seqnum) {
        std::lock_guard lock(mutex_);
        for (std::deque<UsbipRequest>* queue : {&interrupts_, &held_}) {
            const auto it = std::find_if(queue->begin(), queue->end(),
                                         [seqnum](const UsbipRequest& r) { return r.seqnum == seqnum; });
            if (it == queue->end()) continue;
            queue->erase(it);
            return true;
        }
        return false;
    }
    // Completes on the current link, if there is one.
    void Complete(const UsbipRequest& request, int32_t status) {
        std::lock_guard lock(mutex_);
        if (link_ != nullptr) link_->Complete(request, status, {});
    }
    void Pump() {
        while (!stopRequested) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(2));
            while (link_ != nullptr && !interrupts_.empty() && !reports_.empty()) {
                std::vector<uint8_t> report = std::move(reports_.front());
                reports_.pop_front();
                const UsbipRequest request = std::move(interrupts_.front());
                interrupts_.pop_front();
                if (report.size() > static_cast<size_t>(request.length))
                    report.resize(static_cast<size_t>(request.length));
                link_->Complete(request, 0, report);
            }
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    UsbipLink* link_ = nullptr;
    std::deque<UsbipRequest> interrupts_;
    std::deque<std::vector<uint8_t>> reports_;
    std::deque<UsbipRequest> held_;
};

// What the control commands set, read by the loop that serves the link.
struct Behaviour {
    std::atomic<bool> hold{false};
    std::atomic<bool> mute{false};
    std::atomic<int> unplugAfter{0};  // 0: never
    std::mutex mutex;
    std::condition_variable changed;
    bool plugged = true;        // under mutex
    UsbipLink* link = nullptr;  // under mutex: the one to close on "unplug"

    void Unplug() {
        std::lock_guard lock(mutex);
        plugged = false;
        if (link != nullptr) link->Close();
    }
    void Plug() {
        std::lock_guard lock(mutex);
        plugged = true;
        changed.notify_all();
    }
};

void ServeCommands(const std::string& fifo, Behaviour& behaviour, PendingTransfers& pending,
                   r88::sim::EmulatedDevice& device, size_t hidIndex) {
    r88::kernel::ServeControlLines(fifo, stopRequested, [&](const std::string& text) {
        std::istringstream line(text);
        std::string verb;
        int count = 0;
        line >> verb >> count;
        std::fprintf(stderr, "usbip: pad: %s\n", text.c_str());
        if (verb == "hold") behaviour.hold = true;
        if (verb == "mute") behaviour.mute = true;
        if (verb == "unmute") behaviour.mute = false;
        if (verb == "unplug-after") behaviour.unplugAfter = std::max(0, count);
        if (verb == "unplug") behaviour.Unplug();
        if (verb == "plug") behaviour.Plug();
        if (verb == "release") {
            behaviour.hold = false;
            for (const UsbipRequest& request : pending.TakeHeld()) {
                device.DeliverOutput(hidIndex, request.outData, false);
                pending.Complete(request, 0);
            }
        }
    });
}

// The vhci port is free again a little after the host let go of it.
bool AttachWithRetries(UsbipLink& link, int port) {
    std::string problem;
    for (int tries = 0; tries < 500 && !stopRequested; ++tries) {
        if (link.Attach(port, problem)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "usbip: pad: %s\n", problem.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: kernel_usbip_pad PORT [--control FIFO] [--light-stats FILE] [--seconds N]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    std::string fifo, statsPath;
    int seconds = 600;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--control") fifo = argv[i + 1];
        if (option == "--light-stats") statsPath = argv[i + 1];
        if (option == "--seconds") seconds = std::atoi(argv[i + 1]);
    }
    ::signal(SIGTERM, [](int) { stopRequested = true; });
    ::signal(SIGPIPE, SIG_IGN);

    const auto pad = r88::sim::MakeEmulatedMousePad();
    pad->AttachToBus(0);
    const size_t hidIndex = 0;  // the pad's only HID interface
    const auto& hidInterface = pad->Interfaces()[hidIndex];
    r88::kernel::UsbHidDeviceModel usb(pad->Model().vendorId, pad->Model().productId, pad->Model().version,
                                       pad->Model().serialNumber, static_cast<uint8_t>(hidInterface.number),
                                       pad->Model().interfaces[hidIndex].reportDescriptor);
    std::unique_ptr<r88::sim::LightStatsFile> stats;
    if (!statsPath.empty())
        stats = std::make_unique<r88::sim::LightStatsFile>(
            statsPath, std::vector<r88::sim::LightStatsFile::Named>{{"pad", pad}});

    PendingTransfers pending;
    Behaviour behaviour;
    std::vector<std::thread> threads;
    for (size_t c = 0; c < hidInterface.descriptor->collections.size(); ++c) {
        auto connection = pad->Connect(hidIndex, c, r88::HidOpenMode{true, false, false});
        if (!connection) continue;
        threads.emplace_back([connection, &pending] {
            uint8_t buffer[1024];
            while (!stopRequested) {
                size_t n = 0;
                if (connection->Read(buffer, 100, -1, n) == r88::HidTransferResult::kCompleted && n > 0)
                    pending.AddInputReport(std::vector<uint8_t>(buffer, buffer + n));
            }
        });
    }
    threads.emplace_back([&pending] { pending.Pump(); });
    if (!fifo.empty()) threads.emplace_back([&] { ServeCommands(fifo, behaviour, pending, *pad, hidIndex); });
    std::thread timer([seconds, &behaviour] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!stopRequested && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stopRequested = true;
        behaviour.Unplug();
        behaviour.changed.notify_all();
    });

    unsigned long transfers = 0, attaches = 0;
    while (!stopRequested) {
        {
            std::unique_lock lock(behaviour.mutex);
            behaviour.changed.wait(lock, [&] { return behaviour.plugged || stopRequested; });
        }
        if (stopRequested) break;
        UsbipLink link;
        if (!AttachWithRetries(link, port)) {
            std::lock_guard lock(behaviour.mutex);
            behaviour.plugged = false;  // the next "plug" tries again
            continue;
        }
        ++attaches;
        std::fprintf(stderr, "usbip: pad %04x:%04x attached to port %d\n", pad->Model().vendorId,
                     pad->Model().productId, port);
        pending.SetLink(&link);
        {
            std::lock_guard lock(behaviour.mutex);
            behaviour.link = &link;
            if (!behaviour.plugged) link.Close();  // an unplug that came while attaching
        }
        while (auto request = link.Next()) {
            if (request->command == r88::kernel::kUsbipCmdUnlink) {
                link.CompleteUnlink(*request, pending.Unlink(request->flagsOrVictim) ? -ECONNRESET : 0);
                continue;
            }
            ++transfers;
            const uint32_t endpoint = request->endpoint | (request->In() ? 0x80u : 0u);
            if (request->endpoint == 0) {
                const std::span<const uint8_t, 8> setup(request->setup, 8);
                if (usb.ForHidInterface(setup)) {
                    // SET_REPORT carries an output report to the firmware; SET_IDLE is taken; the rest
                    // stalls.
                    const uint8_t hidRequest = request->setup[1];
                    if (hidRequest == 0x09) pad->DeliverOutput(hidIndex, request->outData, true);
                    link.Complete(*request, hidRequest == 0x09 || hidRequest == 0x0A ? 0 : -EPIPE, {});
                    continue;
                }
                const auto reply = (setup[0] & 0x60) == 0 ? usb.Standard(setup) : std::nullopt;
                link.Complete(*request, reply ? 0 : -EPIPE, reply.value_or(std::vector<uint8_t>{}));
            } else if (endpoint == r88::kernel::kHidDeviceInEndpoint) {
                pending.AddInterrupt(std::move(*request));
            } else if (endpoint == r88::kernel::kHidDeviceOutEndpoint) {
                if (behaviour.unplugAfter > 0 && --behaviour.unplugAfter == 0) {
                    behaviour.Unplug();
                    continue;
                }
                if (behaviour.hold) {
                    pending.Hold(std::move(*request));
                    continue;
                }
                if (!behaviour.mute) pad->DeliverOutput(hidIndex, request->outData, false);
                link.Complete(*request, 0, {});
            } else {
                link.Complete(*request, -EPIPE, {});
            }
        }
        pending.SetLink(nullptr);
        std::lock_guard lock(behaviour.mutex);
        behaviour.link = nullptr;
        behaviour.plugged = false;  // the host let go, or "unplug": only "plug" brings it back
    }
    stopRequested = true;
    behaviour.changed.notify_all();
    timer.join();
    for (std::thread& t : threads) t.join();
    std::fprintf(stderr, "usbip: pad done after %lu transfers on %lu attaches\n", transfers, attaches);
    return 0;
}
