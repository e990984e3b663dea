#pragma once
// An emulated device's firmware with a stopwatch: the CPU the device side
// spends on the measuring thread, from the moment a report reaches the
// device (TakesOutput) until the firmware has answered it (the device's
// packet log included). The write benchmarks take it off the host's figure.
#include <time.h>

#include <cstdint>
#include <memory>
#include <span>
#include <thread>

#include "sim/emulated_firmware.h"
#include "sim/sim_device.h"

namespace r88::bench {

inline std::int64_t CpuNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class TimedFirmware : public sim::ISimFirmware {
public:
    TimedFirmware(std::shared_ptr<sim::EmulatedFirmware> firmware, std::thread::id measured)
        : firmware_(std::move(firmware)), measured_(measured) {}

    bool TakesOutput(std::uint16_t interfaceNumber, std::span<const std::uint8_t> report) override {
        // Only one thread writes in these benchmarks, so the start needs no lock.
        reached_ = CpuNs(CLOCK_THREAD_CPUTIME_ID);
        const bool takes = firmware_->TakesOutput(interfaceNumber, report);
        if (!takes) AddSince(reached_);
        return takes;
    }
    void OnOutputReport(sim::SimDevice& device, std::uint16_t interfaceNumber,
                        std::span<const std::uint8_t> report, bool controlPipe) override {
        firmware_->OnOutputReport(device, interfaceNumber, report, controlPipe);
        AddSince(reached_);
    }
    std::int64_t OnThreadNs() const { return onThreadNs_; }

private:
    void AddSince(std::int64_t start) {
        if (std::this_thread::get_id() == measured_) onThreadNs_ += CpuNs(CLOCK_THREAD_CPUTIME_ID) - start;
    }

    std::shared_ptr<sim::EmulatedFirmware> firmware_;
    std::thread::id measured_;
    std::int64_t reached_ = 0;
    std::int64_t onThreadNs_ = 0;
};

}  // namespace r88::bench
