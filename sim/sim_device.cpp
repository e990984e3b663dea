/*
 * Implements the emulated device. The constructor parses each interface's descriptor, and the bus
 * attaches it with node numbers and a reply latency. Connect opens connections tracked by weak
 * pointers, and Send fans input reports out to the reading connections with arrival times.
 * DeliverOutput passes host output reports through the optional control-pipe hold to the firmware.
 * mutex_ guards plug state, settings, the hold and the connection list; sendOrder_ serialises Send
 * and is taken first. Both directions are recorded in the packet log.
 */
#include "sim/sim_device.h"

#include <algorithm>
#include <chrono>

#include "platform/trace.h"
#include "sim/sim_connection.h"

namespace r88::sim {

SimDevice::SimDevice(SimDeviceModel model, std::shared_ptr<ISimFirmware> firmware)
    : model_(std::move(model)), firmware_(std::move(firmware)) {
    for (const SimInterfaceModel& m : model_.interfaces) {
        auto descriptor = std::make_shared<HidReportDescriptor>();
        const HidParseError e = ParseHidReportDescriptor(m.reportDescriptor, *descriptor);
        if (e != HidParseError::kNone) {
            // Like a real device with a broken interface: the interface is not offered.
            TraceF("HID: emulated %s, interface %u skipped, report descriptor refused (%s)",
                   model_.name.c_str(), static_cast<unsigned>(m.number), HidParseErrorText(e));
            continue;
        }
        // interfaces_ keeps model order minus refused interfaces, so an interface index can differ
        // from its position in the model and from its number; the node stays 0 until AttachToBus.
        interfaces_.push_back({m.number, std::move(descriptor), 0});
    }
}

SimDevice::~SimDevice() = default;

bool SimDevice::Plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

void SimDevice::AttachToBus(unsigned firstNode, unsigned busReplyLatencyMs) {
    std::lock_guard lock(mutex_);
    // With firstNode 4 and two interfaces, the nodes are 4 and 5; plugged_ becomes true again, so
    // a disconnected device can be plugged back in.
    for (Interface& i : interfaces_) i.node = firstNode++;
    busReplyLatencyMs_ = busReplyLatencyMs;
    plugged_ = true;
}

void SimDevice::SetBusReplyLatency(unsigned ms) {
    std::lock_guard lock(mutex_);
    busReplyLatencyMs_ = ms;
}

void SimDevice::SetReplyLatency(std::optional<unsigned> ms) {
    std::lock_guard lock(mutex_);
    ownReplyLatencyMs_ = ms;
}

unsigned SimDevice::ReplyLatencyMs() const {
    std::lock_guard lock(mutex_);
    // The device's own latency wins even when it is 0; with the bus at 2 and none set, the result
    // is 2.
    return ownReplyLatencyMs_.value_or(busReplyLatencyMs_);
}

void SimDevice::Disconnect() {
    std::vector<std::shared_ptr<SimConnection>> open;
    {
        std::lock_guard lock(mutex_);
        plugged_ = false;
        // Held control-pipe deliveries wake, see plugged_ false and return kGone.
        controlPipeReleased_.notify_all();
        for (auto& weak : connections_)
            if (auto c = weak.lock()) open.push_back(std::move(c));
        connections_.clear();
    }
    // MarkGone runs outside mutex_ because it takes each connection's own lock; with the list
    // cleared, later sends find no targets.
    for (auto& c : open) c->MarkGone();
}

void SimDevice::HoldControlPipe(bool hold) {
    {
        std::lock_guard lock(mutex_);
        holdControlPipe_ = hold;
    }
    // Notified after the lock is released; waiters check the hold again themselves.
    controlPipeReleased_.notify_all();
}

size_t SimDevice::HeldControlReports() const {
    std::lock_guard lock(mutex_);
    return heldControlReports_;
}

void SimDevice::RefuseWriteOpens(bool refuse) {
    std::lock_guard lock(mutex_);
    refuseWriteOpens_ = refuse;
}

std::shared_ptr<SimConnection> SimDevice::Connect(size_t interfaceIndex, size_t collectionIndex,
                                                  HidOpenMode mode) {
    std::lock_guard lock(mutex_);
    // A write open fails while refused, but a read-only open still works.
    if (!plugged_ || (mode.write && refuseWriteOpens_) || interfaceIndex >= interfaces_.size() ||
        collectionIndex >= interfaces_[interfaceIndex].descriptor->collections.size())
        return nullptr;
    auto connection =
        std::make_shared<SimConnection>(shared_from_this(), interfaceIndex, collectionIndex, mode);
    // Forget connections the host has closed.
    std::erase_if(connections_, [](const std::weak_ptr<SimConnection>& w) { return w.expired(); });
    connections_.push_back(connection);
    return connection;
}

bool SimDevice::SendInputReport(uint16_t interfaceNumber, std::span<const uint8_t> report, unsigned delayMs) {
    // The arrival time is the current time plus delayMs; 0 makes it readable at once.
    return Send(interfaceNumber, report, SimClock::now() + std::chrono::milliseconds(delayMs));
}

bool SimDevice::SendReply(uint16_t interfaceNumber, std::span<const uint8_t> report,
                          SimClock::time_point requestAt, unsigned lateMs) {
    // The arrival is the frame time ReplyFrameTime gives for requestAt and the effective latency,
    // plus lateMs.
    return Send(interfaceNumber, report,
                ReplyFrameTime(requestAt, ReplyLatencyMs()) + std::chrono::milliseconds(lateMs));
}

bool SimDevice::Send(uint16_t interfaceNumber, std::span<const uint8_t> report, SimClock::time_point due) {
    if (report.empty()) return false;
    // Reports sent from several threads reach every open file in one order.
    std::lock_guard order(sendOrder_);
    std::vector<std::shared_ptr<SimConnection>> targets;
    {
        std::lock_guard lock(mutex_);
        if (!plugged_) return false;
        size_t index = 0;
        while (index < interfaces_.size() && interfaces_[index].number != interfaceNumber) ++index;
        if (index == interfaces_.size()) return false;
        const HidReportDescriptor& d = *interfaces_[index].descriptor;
        // The id must belong to some collection of the interface; with ids 1 and 2, a report
        // starting with 3 is refused and never logged.
        const bool owned = d.usesReportIds
                               ? std::any_of(d.collections.begin(), d.collections.end(),
                                             [&](const HidCollection& c) { return c.HasReportId(report[0]); })
                               : report[0] == 0;
        if (!owned) return false;
        // Every open file of the node gets it, whichever collection it was opened on.
        for (auto& weak : connections_) {
            auto c = weak.lock();
            // Connections opened only for writing get nothing.
            if (c && c->InterfaceIndex() == index && c->Reads()) targets.push_back(std::move(c));
        }
    }
    // Still under sendOrder_, so the log order matches the delivery order; Push runs outside
    // mutex_ because it takes each connection's lock.
    log_.Append(SimPacket::Direction::kToHost, interfaceNumber, false, report);
    for (auto& c : targets) c->Push(report, due);
    return true;
}

SimDevice::Delivery SimDevice::DeliverOutput(size_t interfaceIndex, std::span<const uint8_t> report,
                                             bool controlPipe) {
    if (controlPipe) {
        std::unique_lock lock(mutex_);
        // The count covers the wait, so HeldControlReports shows how many deliveries sit at the
        // hold.
        ++heldControlReports_;
        controlPipeReleased_.wait(lock, [&] { return !holdControlPipe_ || !plugged_; });
        --heldControlReports_;
    }
    if (!Plugged() || interfaceIndex >= interfaces_.size()) return Delivery::kGone;
    const uint16_t number = interfaces_[interfaceIndex].number;
    // A stalled report is neither logged nor passed on; without firmware, every report on a
    // plugged device is taken.
    if (firmware_ && !firmware_->TakesOutput(number, report)) return Delivery::kStalled;
    log_.Append(SimPacket::Direction::kToDevice, number, controlPipe, report);
    // The firmware runs on the caller's thread with no device lock held, so it can call
    // SendInputReport. A disconnect during it still yields kGone after the report was logged and
    // handled.
    if (firmware_) firmware_->OnOutputReport(*this, number, report, controlPipe);
    return Plugged() ? Delivery::kTaken : Delivery::kGone;
}

}  // namespace r88::sim
