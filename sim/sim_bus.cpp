/*
 * Implements the emulated bus behind the host's HID backend interface. Plugging gives each device
 * interface a run of node numbers. Paths and OpenInterfaceSet list one path per top-level
 * collection of every plugged device, and Locate turns such a path back into a device, interface
 * index and collection index for Open and IsPresent. mutex_ guards the device list, the next node
 * number, the bus reply latency and the pending enumeration faults, while device disconnects run
 * after it is released. Injected faults are used up by the next OpenInterfaceSet call and affect
 * only that one enumeration.
 */
#include "sim/sim_bus.h"

#include <algorithm>
#include <cstdlib>

#include "platform/hid_path.h"
#include "sim/sim_connection.h"

namespace r88::sim {
namespace {

// Joins kSimNodePrefix with the number, so node 4 becomes "/sim/hid4"; Locate parses these digits
// back out.
std::string NodeName(unsigned node) {
    return kSimNodePrefix + std::to_string(node);
}

// One enumeration's snapshot: the paths listed when it was opened plus the faults taken from the
// bus, so devices plugged or unplugged afterwards do not change what it yields.
class SimInterfaceSet : public IHidInterfaceSet {
public:
    SimInterfaceSet(std::vector<std::string> paths, std::vector<EnumerationFault> faults)
        : paths_(std::move(paths)), faults_(std::move(faults)) {}

    // A fault on an index wins over the path list, even past its end, and the first skip or fail
    // fault for that index decides. For example, with 3 paths and a kFailIndex fault at 5, index 5
    // gives kFailed while index 3 gives kNoMoreItems.
    HidEnumItem Item(size_t index, std::string& path) override {
        for (const EnumerationFault& f : faults_) {
            if (f.index != index) continue;
            if (f.kind == EnumerationFault::Kind::kSkipIndex) return HidEnumItem::kSkipped;
            if (f.kind == EnumerationFault::Kind::kFailIndex) return HidEnumItem::kFailed;
        }
        if (index >= paths_.size()) return HidEnumItem::kNoMoreItems;
        path = paths_[index];
        return HidEnumItem::kPresent;
    }

private:
    std::vector<std::string> paths_;
    std::vector<EnumerationFault> faults_;
};

}  // namespace

// A device already on the bus is first erased so that it appears once, at the end of plug order.
// Its interfaces take consecutive nodes from nextNode_, which only grows: with nextNode_ at 4 and
// two interfaces, they get nodes 4 and 5 and nextNode_ becomes 6. A replugged device therefore
// never gets its old nodes back.
void SimHidBus::Plug(const std::shared_ptr<SimDevice>& device) {
    if (!device) return;
    std::lock_guard lock(mutex_);
    std::erase(devices_, device);
    device->AttachToBus(nextNode_, replyLatencyMs_);
    nextNode_ += static_cast<unsigned>(device->Interfaces().size());
    devices_.push_back(device);
}

// Disconnect runs after the bus lock is released, so the device's and its connections' locks are
// never taken while mutex_ is held.
void SimHidBus::Unplug(const std::shared_ptr<SimDevice>& device) {
    if (!device) return;
    {
        std::lock_guard lock(mutex_);
        std::erase(devices_, device);
    }
    device->Disconnect();
}

// Swapping the list out under the lock empties the bus at once; each device is then disconnected
// without the lock held.
void SimHidBus::UnplugAll() {
    std::vector<std::shared_ptr<SimDevice>> all;
    {
        std::lock_guard lock(mutex_);
        all.swap(devices_);
    }
    for (auto& d : all) d->Disconnect();
}

// The caller holds mutex_. devices_ itself is not pruned here, so a device that left by itself
// stays listed until it is unplugged or plugged again.
std::vector<std::shared_ptr<SimDevice>> SimHidBus::PluggedLocked() const {
    std::vector<std::shared_ptr<SimDevice>> out;
    // A device that left by itself (unplugged during a transfer) is gone from the bus too.
    for (const auto& d : devices_)
        if (d->Plugged()) out.push_back(d);
    return out;
}

std::vector<std::shared_ptr<SimDevice>> SimHidBus::Devices() const {
    std::lock_guard lock(mutex_);
    return PluggedLocked();
}

// The order is plug order, then interface order, then collection index, and OpenInterfaceSet
// indexes this list. An interface with 3 collections yields paths for c = 0, 1 and 2, each
// formatted with count 3.
std::vector<std::string> SimHidBus::Paths() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    for (const auto& d : PluggedLocked()) {
        const SimDeviceModel& m = d->Model();
        for (const SimDevice::Interface& i : d->Interfaces()) {
            const size_t count = i.descriptor->collections.size();
            for (size_t c = 0; c < count; ++c)
                paths.push_back(FormatHidPath(NodeName(i.node), m.vendorId, m.productId, i.number, c, count));
        }
    }
    return paths;
}

// Stored for devices plugged later and pushed to every listed device. A device's own latency, when
// set, still wins in its ReplyLatencyMs.
void SimHidBus::SetReplyLatency(unsigned ms) {
    std::lock_guard lock(mutex_);
    replyLatencyMs_ = ms;
    for (const auto& d : devices_) d->SetBusReplyLatency(ms);
}

unsigned SimHidBus::ReplyLatencyMs() const {
    std::lock_guard lock(mutex_);
    return replyLatencyMs_;
}

void SimHidBus::InjectEnumerationFault(const EnumerationFault& fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

// Faults leave the bus first, so a kSetUnavailable returns null and drops the other injected
// faults along with it. Paths() takes mutex_ again once it has been released here.
std::unique_ptr<IHidInterfaceSet> SimHidBus::OpenInterfaceSet() {
    std::vector<EnumerationFault> faults;
    {
        std::lock_guard lock(mutex_);
        faults.swap(faults_);
    }
    for (const EnumerationFault& f : faults)
        if (f.kind == EnumerationFault::Kind::kSetUnavailable) return nullptr;
    return std::make_unique<SimInterfaceSet>(Paths(), std::move(faults));
}

// The node must be the prefix followed by 1 to 9 decimal digits, so "/sim/hid" or "/sim/hidx4"
// fails and the number is at most 999999999. On a node match, a vendor id, product id or
// collection index that does not fit the device ends the search with nullopt.
std::optional<SimHidBus::Located> SimHidBus::Locate(const std::string& path) const {
    const std::string node = HidPathNode(path);
    const std::string prefix = kSimNodePrefix;
    if (node.size() <= prefix.size() || node.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string digits = node.substr(prefix.size());
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    const unsigned number = static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 10));

    std::lock_guard lock(mutex_);
    for (const auto& d : PluggedLocked()) {
        const auto& interfaces = d->Interfaces();
        for (size_t i = 0; i < interfaces.size(); ++i) {
            if (interfaces[i].node != number) continue;
            const SimDeviceModel& m = d->Model();
            if (ParseVendorId(path) != m.vendorId || ParseProductId(path) != m.productId) return std::nullopt;
            const auto c = HidPathCollectionIndex(path, interfaces[i].descriptor->collections.size());
            if (!c) return std::nullopt;
            return Located{d, i, *c};
        }
    }
    return std::nullopt;
}

std::unique_ptr<IHidConnection> SimHidBus::Open(const std::string& path, HidOpenMode mode) {
    const auto at = Locate(path);
    if (!at) return nullptr;
    // Connect can still refuse here: the device may have been unplugged since Locate, write opens
    // may be refused, or an index may be out of range.
    std::shared_ptr<SimConnection> c = at->device->Connect(at->interfaceIndex, at->collectionIndex, mode);
    if (!c) return nullptr;
    // The device keeps a weak reference; the host owns the connection.
    struct Owner : IHidConnection {
        explicit Owner(std::shared_ptr<SimConnection> inner) : c(std::move(inner)) {}
        HidAttributes Attributes() const override { return c->Attributes(); }
        std::shared_ptr<const HidReportDescriptor> Descriptor() const override { return c->Descriptor(); }
        size_t CollectionIndex() const override { return c->CollectionIndex(); }
        std::string UnitId() const override { return c->UnitId(); }
        HidTransferResult Read(std::span<uint8_t> b, int t, int fd, size_t& n) override {
            return c->Read(b, t, fd, n);
        }
        HidTransferResult Write(std::span<const uint8_t> r, int t, int fd, size_t& n) override {
            return c->Write(r, t, fd, n);
        }
        bool SetOutputReport(std::span<const uint8_t> r) override { return c->SetOutputReport(r); }
        HidBatchResult SubmitOutputReports(std::span<const uint8_t> r, size_t size) override {
            return c->SubmitOutputReports(r, size);
        }
        std::shared_ptr<SimConnection> c;
    };
    // The Owner's shared pointer keeps the connection alive for as long as the host holds the
    // handle; each call is forwarded unchanged.
    return std::make_unique<Owner>(std::move(c));
}

// Uses the same check as Open, so a path reported present may still fail to open, for example when
// write opens are refused.
bool SimHidBus::IsPresent(const std::string& path) {
    return Locate(path).has_value();
}

}  // namespace r88::sim
