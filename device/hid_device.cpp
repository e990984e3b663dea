/*
 * Wraps one HID connection that the backend opens, and decodes its input reports. Open closes any
 * earlier connection, opens the new one and loads the collection's caps and decoding slots; if
 * that load fails, the device is closed again. Read and the write paths each copy the connection
 * under mutex_, set their pending flag, transfer with the lock released, then clear the flag and
 * notify idle_. At most one read and one write run at a time. CloseLocked sets the cancel event
 * and waits on idle_ until neither flag is set, and only then clears the state. UnpackInputReport
 * fills items shaped like those LoadCaps builds.
 */
#include "device/hid_device.h"

#include "platform/trace.h"

namespace r88 {

namespace {
// Usage lists of all button slots and the value slots together (one per
// usage of a value capability); a descriptor that asks for more (thousands
// of fields) is not a device we talk to, and would cost every report a walk
// over all of them.
constexpr size_t kMaxSlotUsages = 1u << 16;
}  // namespace


// A null backend is accepted here; Open then refuses every path.
CHidDevice::CHidDevice(std::shared_ptr<IHidBackend> backend) : backend_(std::move(backend)) {}

// Close waits for pending transfers, so destroying the device while another thread is in Read or
// Write blocks until that transfer returns.
CHidDevice::~CHidDevice() {
    Close();
}

bool CHidDevice::IsOpen() const {
    std::lock_guard lock(mutex_);
    return connection_ != nullptr;
}

bool CHidDevice::ReadPending() const {
    std::lock_guard lock(mutex_);
    return readPending_;
}

bool CHidDevice::WritePending() const {
    std::lock_guard lock(mutex_);
    return writePending_;
}

// Needs mutex_ held through `lock`. The wait releases mutex_, so the transferring threads can take
// it to clear their flags and notify.
void CHidDevice::CloseLocked(std::unique_lock<std::mutex>& lock) {
    if (readPending_ || writePending_) {
        // Cut the waiting transfers short and let them return before their
        // connection and buffers go away.
        cancelEvent_.Set();
        idle_.wait(lock, [this] { return !readPending_ && !writePending_; });
    }
    // After CancelTransfers the event stays set until the next Open resets it. Otherwise it is
    // cleared here, so a later transfer does not see a stale cancel.
    if (!cancelled_) cancelEvent_.Reset();
    for (KindState& k : kinds_) k = KindState{};
    collection_ = nullptr;
    descriptor_.reset();
    caps_ = HidCaps{};
    attributes_ = HidAttributes{};
    unitId_.clear();
    connection_.reset();
}

void CHidDevice::Close() {
    std::unique_lock lock(mutex_);
    CloseLocked(lock);
}

void CHidDevice::CancelTransfers() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    cancelEvent_.Set();
}

// The mode flags are stored before any check, so they change even when the open then fails.
bool CHidDevice::Open(const std::string& path, bool forRead, bool forWrite, bool overlapped, bool exclusive) {
    std::unique_lock lock(mutex_);
    forRead_ = forRead;
    forWrite_ = forWrite;
    overlapped_ = overlapped;
    // Any earlier connection goes first, which may wait for its pending transfers.
    CloseLocked(lock);
    cancelled_ = false;
    cancelEvent_.Reset();
    // A refused open leaves the device closed, with path_ unchanged.
    if (path.size() > kHidMaxPathChars || !backend_ || !cancelEvent_.Valid()) return false;
    path_ = path;
    std::unique_ptr<IHidConnection> connection =
        backend_->Open(path, HidOpenMode{forRead, forWrite, exclusive});
    if (!connection) return false;
    connection_ = std::move(connection);
    // A failed load closes again, so IsOpen never reports a half-loaded device.
    if (!LoadCaps()) {
        CloseLocked(lock);
        return false;
    }
    return true;
}

// collection_ points into descriptor_, and both are cleared together in CloseLocked. An early
// false leaves partial state, which Open's CloseLocked clears.
bool CHidDevice::LoadCaps() {
    if (!connection_) return false;
    descriptor_ = connection_->Descriptor();
    const size_t index = connection_->CollectionIndex();
    if (!descriptor_ || index >= descriptor_->collections.size()) return false;
    collection_ = &descriptor_->collections[index];
    attributes_ = connection_->Attributes();
    unitId_ = connection_->UnitId();

    const HidCollection& c = *collection_;
    caps_.usage = c.usage;
    caps_.usagePage = c.usagePage;
    caps_.inputReportByteLength = c.Kind(HidReportKind::kInput).reportByteLength;
    caps_.outputReportByteLength = c.Kind(HidReportKind::kOutput).reportByteLength;
    caps_.featureReportByteLength = c.Kind(HidReportKind::kFeature).reportByteLength;
    // Row k matches the HidReportKind value k that the loop below casts from the index.
    uint16_t* counts[kHidReportKinds][2] = {
        {&caps_.numberInputButtonCaps, &caps_.numberInputValueCaps},
        {&caps_.numberOutputButtonCaps, &caps_.numberOutputValueCaps},
        {&caps_.numberFeatureButtonCaps, &caps_.numberFeatureValueCaps},
    };

    size_t slotUsages = 0;
    for (size_t k = 0; k < kHidReportKinds; ++k) {
        const auto kind = static_cast<HidReportKind>(k);
        const HidReportKindInfo& info = c.Kind(kind);
        KindState& state = kinds_[k];
        // Each kind gets a zeroed buffer of its report length, and its items are appended after
        // it.
        state.report.assign(info.reportByteLength, 0);
        *counts[k][0] = static_cast<uint16_t>(info.buttonCaps.size());
        *counts[k][1] = static_cast<uint16_t>(info.valueCaps.size());

        // Each button capability becomes one item with a usage list as long as the longest list
        // for its page. That length counts toward the shared limit.
        for (const HidCapability& cap : info.buttonCaps) {
            HidDataItem item;
            item.isButton = true;
            item.usagePage = cap.usagePage;
            item.reportId = cap.reportId;
            item.usageMin = cap.usageMin;
            item.usageMax = cap.usageMax;
            item.maxUsages = HidMaxUsageListLength(c, kind, cap.usagePage);
            slotUsages += item.maxUsages;
            if (slotUsages > kMaxSlotUsages) {
                TraceF("HID: %s refused, its buttons need too many decoding slots", path_.c_str());
                return false;
            }
            item.usages.assign(item.maxUsages, 0);
            state.items.push_back(std::move(item));
        }
        for (const HidCapability& cap : info.valueCaps) {
            // A value capability costs one slot per usage. For example, 0x30..0x32 costs 3.
            // Widening to size_t keeps 0xFFFF - 0 + 1 from wrapping. An inverted range costs 0,
            // and the loop below then adds no item.
            slotUsages += cap.usageMax >= cap.usageMin ? size_t{cap.usageMax} - cap.usageMin + 1 : 0;
            if (slotUsages > kMaxSlotUsages) {
                TraceF("HID: %s refused, its values need too many decoding slots", path_.c_str());
                return false;
            }
            // u is 32 bits wide, so a range that ends at 0xFFFF still ends the loop.
            for (uint32_t u = cap.usageMin; u <= cap.usageMax; ++u) {
                HidDataItem item;
                item.usagePage = cap.usagePage;
                item.reportId = cap.reportId;
                item.usage = static_cast<uint16_t>(u);
                state.items.push_back(std::move(item));
            }
        }
    }
    return true;
}

// Fails at once when the device is closed, not overlapped, not opened for read, or a read is
// already pending. A time-out, a cancel or an error returns false with *transferred left at 0.
bool CHidDevice::Read(uint8_t* buffer, size_t length, int timeoutMs, size_t* transferred) {
    if (transferred) *transferred = 0;
    std::shared_ptr<IHidConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!connection_ || !overlapped_ || !forRead_ || buffer == nullptr || readPending_) return false;
        connection = connection_;
        readPending_ = true;
    }
    size_t moved = 0;
    // mutex_ is not held here, so Close can take it, set the cancel event and wait for this read.
    const HidTransferResult r = connection->Read({buffer, length}, timeoutMs, cancelEvent_.Fd(), moved);
    {
        std::lock_guard lock(mutex_);
        readPending_ = false;
    }
    // Wakes CloseLocked, which rechecks both pending flags.
    idle_.notify_all();
    if (r != HidTransferResult::kCompleted) return false;
    if (transferred) *transferred = moved;
    return true;
}

bool CHidDevice::Write(const uint8_t* buffer, size_t length, int timeoutMs, size_t* transferred) {
    bool busy = false;
    return WriteReport(buffer, length, timeoutMs, false, busy, transferred);
}

bool CHidDevice::TryWrite(const uint8_t* buffer, size_t length, int timeoutMs, bool& busy,
                          size_t* transferred) {
    return WriteReport(buffer, length, timeoutMs, true, busy, transferred);
}

// When ifIdle is set (TryWrite), a write that is already pending gives false with busy set. Plain
// Write just gets false. After a transfer, busy reports whether the backend answered kBusy.
bool CHidDevice::WriteReport(const uint8_t* buffer, size_t length, int timeoutMs, bool ifIdle, bool& busy,
                             size_t* transferred) {
    busy = false;
    if (transferred) *transferred = 0;
    std::shared_ptr<IHidConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!connection_ || !overlapped_ || !forWrite_ || buffer == nullptr || length == 0) return false;
        if (writePending_) {
            busy = ifIdle;
            return false;
        }
        connection = connection_;
        writePending_ = true;
    }
    size_t moved = 0;
    const HidTransferResult r =
        ifIdle ? connection->TryWrite({buffer, length}, timeoutMs, cancelEvent_.Fd(), moved)
               : connection->Write({buffer, length}, timeoutMs, cancelEvent_.Fd(), moved);
    {
        std::lock_guard lock(mutex_);
        writePending_ = false;
    }
    idle_.notify_all();
    busy = r == HidTransferResult::kBusy;
    if (r != HidTransferResult::kCompleted) return false;
    if (transferred) *transferred = moved;
    return true;
}

// Takes no pending flag and does not need overlapped mode, so it can run beside a pending Read or
// Write.
bool CHidDevice::SetOutputReport(const uint8_t* buffer, size_t length) {
    std::shared_ptr<IHidConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!connection_ || !forWrite_ || buffer == nullptr || length == 0) return false;
        connection = connection_;
    }
    return connection->SetOutputReport({buffer, length});
}

HidBatchResult CHidDevice::SubmitOutputReports(std::span<const uint8_t> reports, size_t reportSize) {
    std::shared_ptr<IHidConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!connection_ || !forWrite_) return HidBatchResult::kRefused;
        connection = connection_;
    }
    return connection->SubmitOutputReports(reports, reportSize);
}

// Byte 0 is taken as the report id, and items with any other id are left untouched. A value that
// cannot be read stops the call with false, and later items keep their old contents.
bool CHidDevice::UnpackInputReport(std::span<HidDataItem> items, std::span<const uint8_t> report) const {
    std::lock_guard lock(mutex_);
    if (collection_ == nullptr || report.empty()) return false;
    const uint8_t reportId = report[0];
    std::vector<uint16_t> on;
    for (HidDataItem& item : items) {
        if (item.reportId != reportId) continue;
        if (item.isButton) {
            item.status =
                GetHidUsages(*collection_, HidReportKind::kInput, item.usagePage, report, item.maxUsages, on);
            // Grows a too-short usage list so that the writes below, up to index maxUsages - 1,
            // stay inside it.
            if (item.usages.size() < item.maxUsages) item.usages.resize(item.maxUsages, 0);
            size_t n = 0;
            // Keeps only usages inside the item's range, up to maxUsages, and ends a short list
            // with 0. For example, on = {4, 5, 9}, range 4..8 and maxUsages 4 give 4, 5, 0.
            for (uint16_t u : on) {
                if (u >= item.usageMin && u <= item.usageMax && n < item.maxUsages) item.usages[n++] = u;
            }
            if (n < item.maxUsages) item.usages[n] = 0;
        } else {
            uint32_t raw = 0;
            const uint32_t status = GetHidUsageValue(*collection_, HidReportKind::kInput, item.usagePage,
                                                     item.usage, report, raw);
            if (status != kHidStatusSuccess) {
                item.status = status;
                return false;
            }
            item.value = raw;
            int32_t scaled = 0;
            // The scaled value's status is stored but does not stop the loop, so an item can have
            // isSet true and a failed status.
            item.status = GetHidScaledUsageValue(*collection_, HidReportKind::kInput, item.usagePage,
                                                 item.usage, report, scaled);
            item.scaledValue = scaled;
        }
        item.isSet = true;
    }
    return true;
}

}  // namespace r88
