// kernel_usbip_headset [SECONDS] [--control FIFO]
// The headset plugged into the kernel's USB/IP host controller, so that the
// real snd-usb-audio and usbhid bind to it. Its HID interface is answered by
// sim/'s headset firmware; isochronous transfers carry silence at one packet
// a millisecond per endpoint. --control FIFO takes one command a line:
// "unplug" (the host detaches the port, as usbip detach does), "plug", and
// "plug-without-side-tone" (a headset model without the side-tone path).
// Without --control it ends when the host detaches it; always on SIGTERM or
// after SECONDS (default 600).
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
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/emulated_devices.h"
#include "sim/sim_connection.h"
#include "tests/kernel/control_fifo.h"
#include "tests/kernel/usb_headset_model.h"
#include "tests/kernel/usbip_link.h"

namespace {

using Clock = std::chrono::steady_clock;
using r88::kernel::UsbipIsoPacket;
using r88::kernel::UsbipRequest;

// Set by SIGTERM, by the timer and by the shutdown path, and polled by every loop here; nothing
// clears it, so once it is set the program winds down.
std::atomic<bool> stopRequested{false};

// Transfers that wait: interrupt-IN for the firmware's next input report,
// isochronous ones for their time on the bus.
class PendingTransfers {
public:
    // A new link (or none): what waited on the old one is gone with it.
    void SetLink(r88::kernel::UsbipLink* link) {
        std::lock_guard lock(mutex_);
        link_ = link;
        // Dropping queued requests and reports means Pump never completes them on a link other
        // than their own. Clearing busyUntil_ makes the first isochronous transfer on the new link
        // due after its own packets only.
        interrupts_.clear();
        reports_.clear();
        isochronous_.clear();
        busyUntil_.clear();
    }

    void AddInterrupt(UsbipRequest request) {
        std::lock_guard lock(mutex_);
        interrupts_.push_back(std::move(request));
        wake_.notify_all();
    }
    // Due once the transfers queued before it on the same endpoint are through.
    void AddIsochronous(UsbipRequest request) {
        std::lock_guard lock(mutex_);
        Clock::time_point& until = busyUntil_[request.endpoint];
        // Each endpoint's transfers run back to back, one millisecond per packet and at least one.
        // On an idle endpoint at time T, two 8-packet requests queued together come due at T+8 ms
        // and T+16 ms. The map is keyed by the header's endpoint number, without the direction
        // bit.
        until = std::max(until, Clock::now()) + std::chrono::milliseconds(std::max(1, request.packets));
        isochronous_.push_back({std::move(request), until});
        wake_.notify_all();
    }
    void AddInputReport(std::vector<uint8_t> report) {
        std::lock_guard lock(mutex_);
        // With no link, reports are dropped, so input read between plugs never reaches the next
        // connection.
        if (link_ == nullptr) return;
        reports_.push_back(std::move(report));
        wake_.notify_all();
    }
    // Searches the waiting interrupt requests first, then the isochronous ones. A request that is
    // found is removed and never completed, and the result tells main whether to answer the unlink
    // with -ECONNRESET or 0.
    bool Unlink(uint32_t seqnum) {
        std::lock_guard lock(mutex_);
        const auto interrupt = std::find_if(interrupts_.begin(), interrupts_.end(),
                                            [seqnum](const UsbipRequest& r) { return r.seqnum == seqnum; });
        if (interrupt != interrupts_.end()) {
            interrupts_.erase(interrupt);
            return true;
        }
        const auto timed = std::find_if(isochronous_.begin(), isochronous_.end(),
                                        [seqnum](const Timed& t) { return t.request.seqnum == seqnum; });
        if (timed == isochronous_.end()) return false;
        isochronous_.erase(timed);
        return true;
    }
    void Pump() {
        while (!stopRequested) {
            std::unique_lock lock(mutex_);
            // Wakes on any Add or Wake call, and at least every 2 ms, so isochronous due times are
            // checked even without a notification.
            wake_.wait_for(lock, std::chrono::milliseconds(2));
            if (link_ == nullptr) continue;
            // Reports and interrupt requests pair in arrival order; whichever side is ahead keeps
            // waiting for the other, and a report is cut to the request's length.
            while (!interrupts_.empty() && !reports_.empty()) {
                std::vector<uint8_t> report = std::move(reports_.front());
                reports_.pop_front();
                const UsbipRequest request = std::move(interrupts_.front());
                interrupts_.pop_front();
                if (report.size() > static_cast<size_t>(request.length))
                    report.resize(static_cast<size_t>(request.length));
                link_->Complete(request, 0, report);
            }
            const auto now = Clock::now();
            for (auto it = isochronous_.begin(); it != isochronous_.end();) {
                if (it->due > now) {
                    ++it;
                    continue;
                }
                // Each packet is reported as fully done with status 0. An IN transfer returns the
                // total in zero bytes, so 8 packets of 96 bytes give 768 zeros. An OUT transfer
                // returns no data, and Complete sums the packets' actual lengths.
                std::vector<UsbipIsoPacket> packets = it->request.iso;
                uint32_t total = 0;
                for (UsbipIsoPacket& p : packets) {
                    p.actual = p.length;  // silence in, everything taken out
                    p.status = 0;
                    total += p.length;
                }
                link_->Complete(it->request, 0,
                               it->request.In() ? std::vector<uint8_t>(total, 0) : std::vector<uint8_t>{},
                               packets);
                it = isochronous_.erase(it);
            }
        }
    }
    // Lets the shutdown path rouse Pump at once instead of at its next 2 ms timeout.
    void Wake() { wake_.notify_all(); }

private:
    struct Timed {
        UsbipRequest request;
        Clock::time_point due;
    };
    r88::kernel::UsbipLink* link_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<UsbipRequest> interrupts_;
    std::deque<std::vector<uint8_t>> reports_;
    std::deque<Timed> isochronous_;
    std::map<uint32_t, Clock::time_point> busyUntil_;
};

// Whether the headset should be on the bus, and as which model; set by the control commands.
struct PlugState {
    std::mutex mutex;
    std::condition_variable changed;
    bool plugged = true;
    bool sideTone = true;
    // Always port 0, used both by Attach and by the unplug command's Detach.
    int port = 0;

    void Set(bool plug, bool withSideTone) {
        std::lock_guard lock(mutex);
        plugged = plug;
        // An unplug leaves sideTone as it was; only a plug command chooses the model.
        if (plug) sideTone = withSideTone;
        changed.notify_all();
    }
};

void ServeCommands(const std::string& fifo, PlugState& state) {
    r88::kernel::ServeControlLines(fifo, stopRequested, [&](const std::string& verb) {
        std::fprintf(stderr, "usbip: headset: %s\n", verb.c_str());
        if (verb == "unplug") {
            // plugged is cleared before the detach, so when the link ends the main loop waits for
            // a plug instead of attaching again.
            state.Set(false, true);
            std::string problem;
            if (!r88::kernel::UsbipLink::Detach(state.port, problem))
                std::fprintf(stderr, "usbip: %s\n", problem.c_str());
        }
        if (verb == "plug") state.Set(true, true);
        if (verb == "plug-without-side-tone") state.Set(true, false);
    });
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 600;
    std::string fifo;
    // Any argument other than --control and its FIFO is read as SECONDS with atoi, and the last
    // such word wins. A word that is not a number gives 0, and the timer stops the program at
    // once.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--control" && i + 1 < argc)
            fifo = argv[++i];
        else
            seconds = std::atoi(argv[i]);
    }
    ::signal(SIGTERM, [](int) { stopRequested = true; });
    ::signal(SIGPIPE, SIG_IGN);

    // Only the emulated headset's HID interface is used: it is found by its number, and index 0 is
    // kept if none matches.
    const auto headset = r88::sim::MakeEmulatedHeadset();
    headset->AttachToBus(0);
    size_t hidIndex = 0;
    for (size_t i = 0; i < headset->Interfaces().size(); ++i)
        if (headset->Interfaces()[i].number == r88::kernel::kHeadsetHidInterface) hidIndex = i;
    const auto& hidModel = headset->Model().interfaces[hidIndex];

    PendingTransfers pending;
    PlugState state;
    std::vector<std::thread> threads;
    std::vector<std::shared_ptr<r88::sim::SimConnection>> connections;
    // One reader thread per collection of the HID descriptor, and collections that cannot be
    // connected are skipped. Only completed, non-empty reads become input reports.
    for (size_t c = 0; c < headset->Interfaces()[hidIndex].descriptor->collections.size(); ++c) {
        auto connection = headset->Connect(hidIndex, c, r88::HidOpenMode{true, false, false});
        if (!connection) continue;
        connections.push_back(connection);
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
    if (!fifo.empty()) threads.emplace_back([&] { ServeCommands(fifo, state); });
    // linkMutex guards current, so the timer thread can shut down the live link's socket from
    // outside the main loop.
    std::mutex linkMutex;
    r88::kernel::UsbipLink* current = nullptr;  // under linkMutex
    // After SECONDS, or an earlier stop, the timer sets stopRequested, clears plugged and closes
    // the current link. Close shuts its socket down, so a blocked link.Next returns nothing and
    // the main loop ends.
    std::thread timer([seconds, &state, &linkMutex, &current] {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (!stopRequested && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stopRequested = true;
        state.Set(false, true);
        std::lock_guard lock(linkMutex);
        if (current != nullptr) current->Close();
    });

    unsigned long transfers = 0;
    int status = 0;
    // One pass per plug: wait to be plugged, build a fresh model, attach, serve requests until the
    // link ends, then decide whether to wait again.
    while (!stopRequested) {
        bool sideTone = true;
        {
            std::unique_lock lock(state.mutex);
            state.changed.wait(lock, [&] { return state.plugged || stopRequested; });
            // Read under the same lock as plugged, so the model chosen by the plug command that
            // set it is the one built.
            sideTone = state.sideTone;
        }
        if (stopRequested) break;
        // A new model per plug, so alternate settings and any other per-model state start from the
        // constructor's defaults on each attach.
        r88::kernel::UsbHeadsetModel usb(headset->Model().vendorId, headset->Model().productId,
                                         headset->Model().version, hidModel.reportDescriptor, sideTone);
        r88::kernel::UsbipLink link;
        std::string problem;
        // The port is free again a little after the host let go of it.
        bool attached = false;
        // Up to 250 tries, 20 ms apart (about 5 s), for the port to come free; the assignment in
        // the condition ends the loop on the first success.
        for (int tries = 0; tries < 250 && !stopRequested && !(attached = link.Attach(state.port, problem)); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!attached) {
            std::fprintf(stderr, "usbip: %s\n", problem.c_str());
            status = 1;
            break;
        }
        std::fprintf(stderr, "usbip: headset %04x:%04x attached%s\n", headset->Model().vendorId,
                     headset->Model().productId, sideTone ? "" : " without its side-tone path");
        // The link is handed to pending before any request is read, so every queued transfer
        // completes on this link.
        pending.SetLink(&link);
        {
            std::lock_guard lock(linkMutex);
            current = &link;
        }
        // Next returns nothing once the socket is shut down or a read fails, which ends this link.
        while (auto request = link.Next()) {
            if (request->command == r88::kernel::kUsbipCmdUnlink) {
                // Answered with -ECONNRESET when the victim was still queued and is now dropped,
                // and with 0 when it was not found, for example because it had already completed.
                link.CompleteUnlink(*request, pending.Unlink(request->flagsOrVictim) ? -ECONNRESET : 0);
                continue;
            }
            ++transfers;
            // Adds the direction bit so the number compares with the endpoint addresses; capture
            // on endpoint 2 IN becomes 0x82.
            const uint32_t endpoint = request->endpoint | (request->In() ? 0x80u : 0u);
            if (request->endpoint == 0) {
                const std::span<const uint8_t, 8> setup(request->setup, 8);
                if (r88::kernel::UsbHeadsetModel::ForHidInterface(setup)) {
                    // SET_REPORT carries the output report to the firmware; SET_IDLE is taken; the rest stalls.
                    const uint8_t hidRequest = request->setup[1];
                    // For SET_REPORT, the low byte of wValue is the report ID. When it is not 0
                    // and the data does not already start with it, it is put in front: ID 5 with
                    // data {1, 2} gives {5, 1, 2}, while {5, 1} passes unchanged.
                    if (hidRequest == 0x09) {
                        std::vector<uint8_t> report = request->outData;
                        const uint8_t id = request->setup[2];
                        if (id != 0 && (report.empty() || report[0] != id)) report.insert(report.begin(), id);
                        headset->DeliverOutput(hidIndex, report, true);
                    }
                    // SET_REPORT and SET_IDLE succeed with no data; every other HID class request
                    // stalls with -EPIPE.
                    link.Complete(*request, hidRequest == 0x09 || hidRequest == 0x0A ? 0 : -EPIPE, {});
                    continue;
                }
                const auto reply = usb.Control(setup, request->outData);
                // A request the model does not answer stalls with -EPIPE and an empty data stage.
                link.Complete(*request, reply ? 0 : -EPIPE, reply.value_or(std::vector<uint8_t>{}));
            } else if (endpoint == r88::kernel::kHeadsetPlaybackEndpoint ||
                       endpoint == r88::kernel::kHeadsetCaptureEndpoint) {
                pending.AddIsochronous(std::move(*request));
            } else if (endpoint == r88::kernel::kHeadsetHidEndpoint) {
                pending.AddInterrupt(std::move(*request));
            } else {
                link.Complete(*request, -EPIPE, {});
            }
        }
        // pending drops the link, and current is cleared before link is destroyed at the end of
        // this pass, so neither Pump nor the timer touches a dead link.
        pending.SetLink(nullptr);
        {
            std::lock_guard lock(linkMutex);
            current = nullptr;
        }
        // Without commands nothing plugs it again: a detach ends the program.
        if (fifo.empty()) break;
        std::lock_guard lock(state.mutex);
        // A detach by the host itself leaves plugged true. Clearing it makes the loop wait for a
        // plug command instead of attaching again at once.
        if (state.plugged) state.plugged = false;  // the host let go on its own; "plug" brings it back
    }
    // stopRequested plus Wake and notify_all rouse Pump and any waiter on state.changed before the
    // threads are joined.
    stopRequested = true;
    pending.Wake();
    state.changed.notify_all();
    timer.join();
    for (std::thread& t : threads) t.join();
    std::fprintf(stderr, "usbip: headset done after %lu transfers\n", transfers);
    return status;
}
