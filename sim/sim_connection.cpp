/*
 * Implements a host handle on one collection of an emulated interface. The device pushes each
 * input report with an arrival time into inFlight_. ArriveLocked moves due reports into the ring,
 * and Read takes the first one its collection owns; otherwise it sleeps in poll on the ready
 * event, the cancel fd and the time of the next arrival. Writes are checked against the
 * collection's output ids and length before the device gets them, and SetOutputReport and the
 * batch sender use the control pipe. mutex_ guards both queues and gone_, and the shared closed_
 * flag is also held by the batch sender's callback.
 */
#include "sim/sim_connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "sim/sim_device.h"

namespace r88::sim {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds up so that a wait never ends before its time: 1.2 ms left gives 2. A time already past
// gives 0, and the cap of 2^30 keeps the later int cast for poll from overflowing.
long long MillisUntil(Clock::time_point now, Clock::time_point then) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(then - now).count();
    return left <= 0 ? 0 : std::min<long long>(left, 1 << 30);
}

// A zero-timeout poll that looks at the cancel event without waiting; a negative fd means there is
// no cancel event.
bool CancelSet(int cancelFd) {
    if (cancelFd < 0) return false;
    pollfd p{cancelFd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

}  // namespace

SimConnection::SimConnection(std::shared_ptr<SimDevice> device, size_t interfaceIndex, size_t collectionIndex,
                             HidOpenMode mode)
    : device_(std::move(device)),
      interfaceIndex_(interfaceIndex),
      collectionIndex_(collectionIndex),
      mode_(mode) {
    // The callback captures the device, interface index and closed flag by value rather than this.
    // Checking closed first means reports submitted after close or disconnect never reach the
    // firmware.
    if (mode_.write) {
        batches_ = std::make_unique<OutputReportSender>(
            [device = device_, index = interfaceIndex_, closed = closed_](std::span<const uint8_t> report) {
                return !closed->load() &&
                       device->DeliverOutput(index, report, true) == SimDevice::Delivery::kTaken;
            });
    }
}

SimConnection::~SimConnection() {
    // Batch reports still queued in the sender are refused from here on.
    closed_->store(true);
}

HidAttributes SimConnection::Attributes() const {
    const SimDeviceModel& m = device_->Model();
    return {m.vendorId, m.productId, m.version};
}

std::string SimConnection::UnitId() const {
    const SimDeviceModel& m = device_->Model();
    if (!m.serialNumber.empty()) return "serial " + m.serialNumber;
    return "port " + m.name;
}

std::shared_ptr<const HidReportDescriptor> SimConnection::Descriptor() const {
    return device_->Interfaces()[interfaceIndex_].descriptor;
}

// Push keeps due times non-decreasing, so the loop can stop at the first report not yet due. If
// the ring already holds 64 reports and two more come due, both are popped and lost.
void SimConnection::ArriveLocked(Clock::time_point now) {
    while (!inFlight_.empty() && inFlight_.front().due <= now) {
        // As the kernel does: a full ring keeps what it holds and loses the newcomer.
        if (ring_.size() < kHidrawRingReports) ring_.push_back(std::move(inFlight_.front().bytes));
        inFlight_.pop_front();
    }
    if (!ring_.empty()) ready_.Set();
}

// Pushes to a gone connection are dropped.
void SimConnection::Push(std::span<const uint8_t> report, Clock::time_point due) {
    std::lock_guard lock(mutex_);
    if (gone_) return;
    // Nothing overtakes a report still on its way.
    if (!inFlight_.empty()) due = std::max(due, inFlight_.back().due);
    inFlight_.push_back({{report.begin(), report.end()}, due});
    ArriveLocked(Clock::now());
    // A waiting read looks again: it now has an arrival to wait for.
    ready_.Set();
}

void SimConnection::MarkGone() {
    std::lock_guard lock(mutex_);
    gone_ = true;
    // Wakes a blocked Read, which then sees gone_ and returns kFailed; its queued reports are
    // discarded.
    closed_->store(true);
    inFlight_.clear();
    ring_.clear();
    ready_.Set();
}

bool SimConnection::OwnsReport(const std::vector<uint8_t>& report) const {
    const HidReportDescriptor& d = *Descriptor();
    // Without report ids every report belongs to every collection. With them, byte 0 must be one
    // of this collection's ids, so an empty report is never owned.
    return !d.usesReportIds || (!report.empty() && d.collections[collectionIndex_].HasReportId(report[0]));
}

HidTransferResult SimConnection::Read(std::span<uint8_t> buffer, int timeoutMs, int cancelFd,
                                      size_t& transferred) {
    transferred = 0;
    if (!mode_.read) return HidTransferResult::kFailed;
    const bool infinite = timeoutMs < 0;
    // The deadline is fixed once, so retries after EINTR or after another collection's report do
    // not extend the time-out; a negative timeout waits forever.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(infinite ? 0 : timeoutMs);
    for (;;) {
        std::optional<Clock::time_point> nextArrival;
        {
            std::lock_guard lock(mutex_);
            if (gone_) return HidTransferResult::kFailed;
            ArriveLocked(Clock::now());
            // The other collections' reports are read and passed over.
            while (!ring_.empty() && !OwnsReport(ring_.front())) ring_.pop_front();
            // A pending cancel leaves a ready report in the ring. The poll below then returns at
            // once with the cancel fd readable, and Read returns kCancelled.
            if (!ring_.empty() && !CancelSet(cancelFd)) {
                const std::vector<uint8_t> report = std::move(ring_.front());
                ring_.pop_front();
                if (ring_.empty()) ready_.Reset();
                // A longer report is cut to the buffer: a 65-byte report read into 64 bytes
                // transfers 64, and the rest is lost.
                const size_t n = std::min(report.size(), buffer.size());
                if (n > 0) std::memcpy(buffer.data(), report.data(), n);
                transferred = n;
                return HidTransferResult::kCompleted;
            }
            // Also covers a ring emptied only by skipping other collections' reports, so the poll
            // blocks instead of spinning.
            if (ring_.empty()) ready_.Reset();
            if (!inFlight_.empty()) nextArrival = inFlight_.front().due;
        }
        const Clock::time_point now = Clock::now();
        // A pending cancel wins over an expired time-out.
        if (!infinite && now >= deadline && !CancelSet(cancelFd)) return HidTransferResult::kTimedOut;
        long long wait = infinite ? -1 : MillisUntil(now, deadline);
        if (nextArrival) {
            // Wake when the next report on its way arrives.
            const long long untilArrival = std::max(1LL, MillisUntil(now, *nextArrival));
            wait = wait < 0 ? untilArrival : std::min(wait, untilArrival);
        }
        pollfd fds[2] = {{cancelFd, POLLIN, 0}, {ready_.Fd(), POLLIN, 0}};
        // Any wake (a report arrived, Push, MarkGone, cancel or time) loops back to check again
        // under the lock.
        const int r = poll(fds, 2, static_cast<int>(wait));
        if (r < 0) {
            if (errno == EINTR) continue;
            return HidTransferResult::kFailed;
        }
        if (cancelFd >= 0 && (fds[0].revents & POLLIN)) return HidTransferResult::kCancelled;
    }
}

bool SimConnection::OutputAllowed(std::span<const uint8_t> report) const {
    const HidReportDescriptor& d = *Descriptor();
    const HidCollection& c = d.collections[collectionIndex_];
    // The length must be between 1 and the collection's longest output report. Without report ids,
    // byte 0 is the id slot and must be 0.
    const size_t longest = c.Kind(HidReportKind::kOutput).reportByteLength;
    if (report.empty() || report.size() > longest) return false;
    return d.usesReportIds ? c.HasReportId(report[0]) : report[0] == 0;
}

HidTransferResult SimConnection::Write(std::span<const uint8_t> report, int timeoutMs, int cancelFd,
                                       size_t& transferred) {
    transferred = 0;
    // Cancel is checked before the report is validated.
    if (CancelSet(cancelFd)) return HidTransferResult::kCancelled;
    if (!mode_.write || !OutputAllowed(report)) return HidTransferResult::kFailed;
    {
        std::lock_guard lock(mutex_);
        if (gone_) return HidTransferResult::kFailed;
    }
    switch (device_->DeliverOutput(interfaceIndex_, report, false)) {
        case SimDevice::Delivery::kTaken:
            transferred = report.size();
            return HidTransferResult::kCompleted;
        case SimDevice::Delivery::kGone:
            return HidTransferResult::kFailed;
        case SimDevice::Delivery::kStalled: {
            // The device does not take it: the write waits out its time-out (or the cancel event).
            pollfd p{cancelFd, POLLIN, 0};
            for (;;) {
                // A stalled report is never logged or delivered; only the cancel fd can make r
                // positive.
                const int r = poll(&p, 1, timeoutMs);
                if (r < 0 && errno == EINTR) continue;
                return r > 0 ? HidTransferResult::kCancelled : HidTransferResult::kTimedOut;
            }
        }
    }
    return HidTransferResult::kFailed;
}

bool SimConnection::SetOutputReport(std::span<const uint8_t> report) {
    if (!mode_.write || !OutputAllowed(report)) return false;
    {
        std::lock_guard lock(mutex_);
        if (gone_) return false;
    }
    // Unlike Write, this may block inside DeliverOutput while the device holds its control pipe,
    // until the hold is let go or the device goes away.
    return device_->DeliverOutput(interfaceIndex_, report, true) == SimDevice::Delivery::kTaken;
}

}  // namespace r88::sim

namespace r88::sim {

HidBatchResult SimConnection::SubmitOutputReports(std::span<const uint8_t> reports, size_t reportSize) {
    // Every report is validated before any is submitted, so one bad report refuses the whole
    // batch; 130 bytes with reportSize 64 is refused because it is not a multiple.
    if (!batches_ || reportSize == 0 || reports.size() % reportSize != 0) return HidBatchResult::kRefused;
    for (size_t at = 0; at < reports.size(); at += reportSize)
        if (!OutputAllowed(reports.subspan(at, reportSize))) return HidBatchResult::kRefused;
    {
        std::lock_guard lock(mutex_);
        if (gone_) return HidBatchResult::kRefused;
    }
    return batches_->Submit(reports, reportSize);
}

}  // namespace r88::sim
