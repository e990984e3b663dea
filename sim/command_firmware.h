#pragma once
// The firmware side of the shared command set: takes one 64-byte command
// packet, carries it out on the device's memories and builds the reply (echo
// of the command id, length and offset, a status byte, read data). Faults
// armed on its injector change what comes back. Pure logic: sending the
// replies is the caller's.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "device/hid_command_set.h"
#include "sim/fault_injector.h"
#include "sim/firmware_memory.h"

namespace r88::sim {

using CommandPacket = std::array<uint8_t, kCommandPacketSize>;

struct CommandOutcome {
    std::vector<CommandPacket> replies;  // in the order they go out
    unsigned delayMs = 0;                // before the replies go out
    bool unplug = false;                 // the device goes away instead of answering
};

class CommandFirmware {
public:
    explicit CommandFirmware(DeviceMemories factory);

    CommandOutcome Handle(std::span<const uint8_t> request);

    FaultInjector& Faults() { return faults_; }

    std::vector<uint8_t> Memory(SimMemory memory) const;
    bool WriteMemory(SimMemory memory, size_t offset, std::span<const uint8_t> bytes);

    // Called after a command (or WriteMemory) changed a memory the device
    // keeps across power cycles (IsPersistentMemory), outside the firmware's
    // lock, on the thread that delivered the command. Light frames never call
    // it. Set before the device is used.
    using MemoryChanged = std::function<void(SimMemory)>;
    void SetMemoryChanged(MemoryChanged observer);
    void SetLinkUp(bool up);
    bool InSession() const;           // between begin and end
    unsigned StreamedChunks() const;  // light-stream packets carried out

private:
    uint8_t Execute(const CommandPacket& request, CommandPacket& reply, std::optional<SimMemory>& changed);
    void Tell(std::optional<SimMemory> changed) const;

    mutable std::mutex mutex_;
    DeviceMemories memories_;
    FaultInjector faults_;
    bool linkUp_ = true;
    bool session_ = false;
    unsigned streamedChunks_ = 0;
    MemoryChanged memoryChanged_;
};

}  // namespace r88::sim
