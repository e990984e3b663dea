#pragma once
// One collection of an emulated interface, opened by the host: one open file
// of the interface's node. As on hidraw, every report the interface sends
// lands in this handle's own ring of 64, whichever collection owns it, and a
// report that finds the ring full is dropped; a read passes over the other
// collections' reports, as the hidraw backend does. Reads wait on an eventfd
// together with the caller's cancel event.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/hid_backend.h"
#include "platform/hid_event.h"
#include "platform/output_report_sender.h"

namespace r88::sim {

class SimDevice;

// Reports one open file of a hidraw node holds before it drops new ones.
inline constexpr size_t kHidrawRingReports = 64;

class SimConnection : public IHidConnection {
public:
    SimConnection(std::shared_ptr<SimDevice> device, size_t interfaceIndex, size_t collectionIndex,
                  HidOpenMode mode);
    ~SimConnection() override;

    HidAttributes Attributes() const override;
    // As on hidraw: its serial number, else its place on the emulated bus.
    std::string UnitId() const override;
    std::shared_ptr<const HidReportDescriptor> Descriptor() const override;
    size_t CollectionIndex() const override { return collectionIndex_; }
    HidTransferResult Read(std::span<uint8_t> buffer, int timeoutMs, int cancelFd,
                           size_t& transferred) override;
    HidTransferResult Write(std::span<const uint8_t> report, int timeoutMs, int cancelFd,
                            size_t& transferred) override;
    bool SetOutputReport(std::span<const uint8_t> report) override;
    // As on hidraw: the reports go out on a thread of the connection's own.
    HidBatchResult SubmitOutputReports(std::span<const uint8_t> reports, size_t reportSize) override;

    // ---- device side ----
    size_t InterfaceIndex() const { return interfaceIndex_; }
    bool Reads() const { return mode_.read; }
    // A report of the interface, reaching the host at `due` (a reply waits
    // for its frame, a late one longer); reports arrive in the order sent.
    void Push(std::span<const uint8_t> report, std::chrono::steady_clock::time_point due);
    void MarkGone();

private:
    using Clock = std::chrono::steady_clock;
    bool OutputAllowed(std::span<const uint8_t> report) const;
    bool OwnsReport(const std::vector<uint8_t>& report) const;
    // Under mutex_: reports due by `now` enter the ring, or are dropped when it is full.
    void ArriveLocked(Clock::time_point now);

    std::shared_ptr<SimDevice> device_;
    size_t interfaceIndex_;
    size_t collectionIndex_;
    HidOpenMode mode_;
    std::mutex mutex_;
    struct InFlight {
        std::vector<uint8_t> bytes;
        Clock::time_point due;
    };
    std::deque<InFlight> inFlight_;          // sent, not arrived yet
    std::deque<std::vector<uint8_t>> ring_;  // arrived, not read yet
    bool gone_ = false;
    HidEvent ready_;  // set while the ring is not empty or the device is gone
    // Set when the host closed the connection or the device went away; the
    // batch sender's thread may still hold a report then.
    std::shared_ptr<std::atomic<bool>> closed_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<OutputReportSender> batches_;  // connections opened for writing
};

}  // namespace r88::sim
