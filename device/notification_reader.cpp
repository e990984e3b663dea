#include "device/notification_reader.h"

#include <algorithm>
#include <vector>

#include "device/hid_command_set.h"
#include "platform/trace.h"

namespace r88 {

std::optional<NotificationEvent> DecodeNotification(uint16_t code, bool keyEvents) {
    NotificationEvent e;
    e.code = code;
    if (code == kNotifySyncRequest) {
        e.kind = NotificationEvent::Kind::kSyncRequest;
        return e;
    }
    const uint16_t group = code & 0xFF00;
    if (!keyEvents || (group != kNotifyKeyDown && group != kNotifyKeyUp)) return std::nullopt;
    const auto slot = static_cast<uint8_t>(code & 0xFF);
    e.kind = group == kNotifyKeyDown ? NotificationEvent::Kind::kKeyDown : NotificationEvent::Kind::kKeyUp;
    e.keySlot = slot;
    return e;
}

std::optional<NotificationEvent> DecodeNotificationReport(CHidDevice& hid, std::span<const uint8_t> received,
                                                          bool keyEvents) {
    const size_t length = hid.Caps().inputReportByteLength;
    if (length == 0 || received.empty()) return std::nullopt;
    // hidraw hands a report over as long as it came, not padded to the
    // collection's longest report: the rest stays zero, and a longer report
    // is cut.
    std::vector<uint8_t> report(length, 0);
    std::copy_n(received.begin(), std::min(received.size(), length), report.begin());

    std::vector<HidDataItem> items(hid.InputItems().begin(), hid.InputItems().end());
    if (items.empty() || !hid.UnpackInputReport(items, report)) return std::nullopt;
    const HidDataItem& first = items.front();
    if (!first.isSet) return std::nullopt;
    const uint16_t code = first.isButton ? (first.usages.empty() ? 0 : first.usages.front())
                                         : static_cast<uint16_t>(first.value);
    Trace(kTraceNotifyReport);
    const std::optional<NotificationEvent> event = DecodeNotification(code, keyEvents);
    if (event && event->kind == NotificationEvent::Kind::kSyncRequest) Trace(kTraceSyncRequest);
    return event;
}


CNotificationReader::CNotificationReader(std::shared_ptr<IHidBackend> backend)
    : channel_(std::move(backend)) {}

CNotificationReader::~CNotificationReader() {
    CloseNotifications();
}

void CNotificationReader::SetHandler(Handler handler) {
    handler_ = std::move(handler);
}

void CNotificationReader::SetKeyEvents(bool on) {
    keyEvents_ = on;
}

bool CNotificationReader::OpenNotifications(const std::string& path) {
    std::lock_guard lock(openMutex_);
    if (channel_.IsOpen()) return true;
    // A reader that ended on a dead handle is joined before the new handle
    // opens: stopping it cancels the transfers of the handle it read.
    worker_.StopAndWait();
    if (!channel_.OpenHid(path)) return false;
    worker_.Start([this](CWorkerThread&) { return ReadOne(); }, kTraceNotifyExit,
                  [this] { channel_.Hid().CancelTransfers(); });
    return true;
}

void CNotificationReader::CloseNotifications() {
    std::lock_guard lock(openMutex_);
    // The reader waits without a time-out: the stop cuts its read short before waiting for it.
    const WorkerStopResult stopped = worker_.Stop();
    if (channel_.IsOpen() || channel_.Hid().IsOpen()) channel_.CloseHid();
    // A reader that overran still calls the handler's owner: it is waited
    // for before anyone can go.
    if (stopped == WorkerStopResult::kOverran) worker_.Join();
}

bool CNotificationReader::ReadOne() {
    if (!channel_.IsOpen()) return true;
    CHidDevice& hid = channel_.Hid();
    const size_t length = hid.Caps().inputReportByteLength;
    if (length == 0) return true;
    // Every report of the interface reaches this handle (a pad's stream
    // replies too, 200 a second): the buffer is kept, not made per read.
    std::vector<uint8_t>& report = report_;
    report.assign(length, 0);
    size_t got = 0;
    if (!hid.Read(report.data(), report.size(), kHidInfinite, &got)) {
        // A read without a time-out fails only when it is stopped or the
        // handle is dead (the device went while the machine slept): the
        // reader ends instead of spinning, and the channel reads as closed
        // so that the device manager opens the interface again.
        channel_.SetOpen(false);
        return false;
    }
    if (got == 0) return true;
    const std::optional<NotificationEvent> event =
        DecodeNotificationReport(hid, std::span(report).first(std::min(got, report.size())), keyEvents_);
    if (event && handler_) handler_(*event);
    return true;
}

}  // namespace r88
