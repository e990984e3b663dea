/*
 * Each pass scans the HID interfaces only when some claimable slot is free, then checks that every
 * claimed slot's path is still present. Scan reads the ids and the interface and collection
 * numbers from each enumerated path, and a path counts as a candidate only if a free slot has the
 * same numbers. The candidate is probe-opened for its attributes and caps, and the first free slot
 * whose usage page and usage also match is claimed. The slots and noAccess_ share slotsMutex_,
 * which is released before each message, while firstScanDone_ and noAccessTold_ belong to the
 * scanning thread.
 */
#include "device/device_discovery.h"

#include "device/hid_device.h"
#include "platform/hid_path.h"
#include "platform/trace.h"

namespace r88 {
namespace {

// Rows with vendor id 0 stand for kinds that never connect: no interface
// claims them, whatever ids it reports, and they do not keep the scan going.
bool Claimable(const DeviceInterfaceSlot& s) {
    return s.vendorId != 0;
}

}  // namespace


// Delegates to the table-taking constructor, so the slot list is built from the product tables
// once and keeps its size from then on.
CDeviceDiscovery::CDeviceDiscovery(IMessageSink& window, std::shared_ptr<IHidBackend> backend)
    : CDeviceDiscovery(window, std::move(backend), ProductDeviceTables()) {}

CDeviceDiscovery::CDeviceDiscovery(IMessageSink& window, std::shared_ptr<IHidBackend> backend,
                                   const DeviceTables& tables)
    : window_(window), backend_(std::move(backend)), slots_(MakeSlotList(tables.interfaces)) {}

CDeviceDiscovery::~CDeviceDiscovery() {
    Stop();
}

void CDeviceDiscovery::Start() {
    // A false return ends the worker. That happens when an enumeration fails, or when WaitForStop
    // reports a stop during the period wait.
    worker_.Start(
        [this](CWorkerThread& self) {
            if (!RunOnce()) return false;
            return !self.WaitForStop(kDiscoveryPeriodMs);
        },
        kTraceDiscoveryExit);
}

WorkerStopResult CDeviceDiscovery::Stop(int budgetMs) {
    return worker_.Stop(budgetMs);
}

std::optional<DeviceInterfaceSlot> CDeviceDiscovery::Slot(size_t index) const {
    std::lock_guard lock(slotsMutex_);
    if (index >= slots_.size()) return std::nullopt;
    return slots_[index];
}

std::vector<DeviceInterfaceSlot> CDeviceDiscovery::Slots() const {
    std::lock_guard lock(slotsMutex_);
    return {slots_.begin(), slots_.end()};
}

bool CDeviceDiscovery::RunOnce() {
    bool anyFree = false;
    {
        std::lock_guard lock(slotsMutex_);
        // Slots with vendor id 0 never count. Once every claimable slot is connected, a pass skips
        // enumeration and only checks presence.
        for (const DeviceInterfaceSlot& s : slots_) anyFree = anyFree || (Claimable(s) && s.Free());
    }
    // A failed scan skips the presence check as well, and the false return ends the thread.
    if (anyFree && !Scan()) return false;
    CheckPresence();
    return true;
}

bool CDeviceDiscovery::Scan() {
    // A null backend counts as a failed enumeration, the same as an interface set that cannot be
    // opened.
    std::unique_ptr<IHidInterfaceSet> set = backend_ ? backend_->OpenInterfaceSet() : nullptr;
    if (!set) return false;
    CHidDevice probe(backend_);
    std::string path;
    std::vector<std::string> noAccess;
    for (size_t index = 0;; ++index) {
        const HidEnumItem item = set->Item(index, path);
        if (item == HidEnumItem::kNoMoreItems) break;
        // Failing part-way abandons the scan, so noAccess_ and the first-scan message are left as
        // they were for this pass.
        if (item == HidEnumItem::kFailed) return false;
        if (item != HidEnumItem::kPresent) continue;

        DeviceInterfaceSlot found;
        // These numbers come from the path text, so candidates are found without opening anything.
        found.vendorId = ParseVendorId(path);
        found.productId = ParseProductId(path);
        found.interfaceNumber = ParseInterfaceNumber(path);
        found.collectionNumber = ParseCollectionNumber(path);
        auto sameNumbers = [&](const DeviceInterfaceSlot& s) {
            return Claimable(s) && s.vendorId == found.vendorId && s.productId == found.productId &&
                   s.interfaceNumber == found.interfaceNumber && s.collectionNumber == found.collectionNumber;
        };
        bool candidate = false;
        {
            std::lock_guard lock(slotsMutex_);
            // The lock is released after this check, so it is not held while the device is opened.
            for (const DeviceInterfaceSlot& s : slots_) candidate = candidate || (sameNumbers(s) && s.Free());
        }
        if (!candidate) continue;

        // The usages tell the collections of one interface apart: open and look.
        if (!probe.Open(path, true, false, true, false)) {
            // There but not to be opened: the node's rights keep this user out.
            if (backend_->IsPresent(path)) noAccess.push_back(path);
            continue;
        }
        // The ids are replaced by what the device reports, and sameNumbers reads found by
        // reference. If the reported ids differ from the path's, no slot can be claimed below.
        found.vendorId = probe.Attributes().vendorId;
        found.productId = probe.Attributes().productId;
        found.usagePage = probe.Caps().usagePage;
        found.usage = probe.Caps().usage;
        probe.Close();

        int claimed = -1;
        {
            std::lock_guard lock(slotsMutex_);
            for (size_t i = 0; i < slots_.size(); ++i) {
                DeviceInterfaceSlot& s = slots_[i];
                // Free() is checked again because the lock was released during the probe. Usage
                // page and usage tell apart rows that could share numbers; the keyboard's command
                // row wants 0xFF1C/0x92, its notification row 0x000C/0x01.
                if (sameNumbers(s) && s.usagePage == found.usagePage && s.usage == found.usage && s.Free()) {
                    s.connected = 1;
                    s.path = path;
                    claimed = static_cast<int>(i);
                    break;
                }
            }
        }
        // The slot is already settled and the lock released, so the handler can call
        // Slot(claimed).
        if (claimed >= 0) window_.SendMessage(kMsgDeviceFound, static_cast<uintptr_t>(claimed), 0);
    }
    // Worked out before noAccess_ is replaced. Each complete scan overwrites the list, so paths
    // that became openable or vanished drop out, and an empty scan clears it.
    const bool tell = !noAccess.empty() && !noAccessTold_;
    {
        std::lock_guard lock(slotsMutex_);
        noAccess_ = std::move(noAccess);
    }
    if (tell) {
        // Only the first path of this scan is traced; noAccessTold_ keeps the trace and the
        // message to a single time.
        TraceF("HID: %s present but cannot be opened", NoAccessPaths().front().c_str());
        noAccessTold_ = true;
        window_.PostMessage(kMsgDeviceNoAccess, 0, 0);
    }
    // Sent after the first scan that reached the end of the enumeration, not after the first pass.
    if (!firstScanDone_) {
        firstScanDone_ = true;
        window_.PostMessage(kMsgApplication, 0, 0);
    }
    return true;
}

std::vector<std::string> CDeviceDiscovery::NoAccessPaths() const {
    std::lock_guard lock(slotsMutex_);
    return noAccess_;
}

void CDeviceDiscovery::CheckPresence() {
    // Indices and paths are copied under the lock, so IsPresent is asked without holding it.
    std::vector<std::pair<size_t, std::string>> claimed;
    {
        std::lock_guard lock(slotsMutex_);
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].connected != 0) claimed.emplace_back(i, slots_[i].path);
    }
    for (const auto& [index, path] : claimed) {
        if (backend_->IsPresent(path)) continue;
        {
            std::lock_guard lock(slotsMutex_);
            // Clearing both fields makes Free() true again, so the next pass's anyFree is set and
            // the slot can be claimed anew.
            slots_[index].connected = 0;
            slots_[index].path.clear();
        }
        window_.SendMessage(kMsgDeviceGone, index, 0);
    }
}

}  // namespace r88
