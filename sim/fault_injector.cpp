/*
 * Keeps armed faults, each with a count of the matching packets it has seen. StallsPacket counts
 * only stall faults and OnPacket only the other kinds, so each fault counts the packets offered to
 * its own call. An entry fires once its count reaches chunk, spends one use, and is dropped when
 * it has none left.
 */
#include "sim/fault_injector.h"

#include <algorithm>

namespace r88::sim {
namespace {

void Spend(Fault& fault) {
    if (fault.times != kEveryPacket) --fault.times;
}

}  // namespace

void FaultInjector::Arm(const Fault& fault) {
    std::lock_guard lock(mutex_);
    // A fault with times 0 is not kept at all.
    if (fault.times > 0) armed_.push_back({fault, 0});
}

void FaultInjector::Clear() {
    std::lock_guard lock(mutex_);
    armed_.clear();
}

size_t FaultInjector::Armed() const {
    std::lock_guard lock(mutex_);
    return armed_.size();
}

bool FaultInjector::StallsPacket(uint8_t command) {
    std::lock_guard lock(mutex_);
    bool stalls = false;
    for (Entry& a : armed_) {
        if (a.fault.kind != FaultKind::kStallWrite || (a.fault.command && *a.fault.command != command))
            continue;
        // With chunk 1 and times 1, packet 0 passes (seen becomes 1), packet 1 stalls, and the
        // entry is then removed.
        if (a.seen++ < a.fault.chunk) continue;
        stalls = true;
        Spend(a.fault);
    }
    armed_.erase(
        std::remove_if(armed_.begin(), armed_.end(), [](const Entry& a) { return a.fault.times == 0; }),
        armed_.end());
    return stalls;
}

std::vector<Fault> FaultInjector::OnPacket(uint8_t command) {
    std::lock_guard lock(mutex_);
    std::vector<Fault> fired;
    for (Entry& a : armed_) {
        if (a.fault.kind == FaultKind::kStallWrite || (a.fault.command && *a.fault.command != command))
            continue;
        const unsigned index = a.seen++;
        if (index < a.fault.chunk) continue;
        fired.push_back(a.fault);
        Spend(a.fault);
    }
    armed_.erase(
        std::remove_if(armed_.begin(), armed_.end(), [](const Entry& a) { return a.fault.times == 0; }),
        armed_.end());
    return fired;
}

}  // namespace r88::sim
