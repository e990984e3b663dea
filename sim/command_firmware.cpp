/*
 * Simulates a device's command endpoint over a set of memories. Handle takes a raw request and
 * lets the fault plan decide what fires for its command. It then runs Execute under mutex_, unless
 * a forced status replaces it, seals the reply and alters it as the faults ask. WriteMemory and
 * Execute's writes report a changed persistent memory to one observer, which is called after the
 * lock is released. Memory, InSession and StreamedChunks read state under the same lock.
 */
#include "sim/command_firmware.h"

#include <algorithm>

namespace r88::sim {
namespace {

constexpr uint8_t kStatusOk = 0x00;

uint8_t OtherCommand(uint8_t command) {
    // Flips the top bit, giving a command byte that differs from the request's, for the wrong-echo
    // and stray-reply faults.
    return static_cast<uint8_t>(command ^ 0x80);
}

}  // namespace

CommandFirmware::CommandFirmware(DeviceMemories factory) : memories_(std::move(factory)) {}

std::vector<uint8_t> CommandFirmware::Memory(SimMemory memory) const {
    // Returns the bytes by value, taken under the lock.
    std::lock_guard lock(mutex_);
    return memories_[memory].Bytes();
}

bool CommandFirmware::WriteMemory(SimMemory memory, size_t offset, std::span<const uint8_t> bytes) {
    bool written = false;
    {
        std::lock_guard lock(mutex_);
        written = memories_[memory].Write(offset, bytes);
    }
    // Reported outside the lock, and only when the write succeeded.
    if (written) Tell(memory);
    return written;
}

void CommandFirmware::SetMemoryChanged(MemoryChanged observer) {
    std::lock_guard lock(mutex_);
    memoryChanged_ = std::move(observer);
}

void CommandFirmware::Tell(std::optional<SimMemory> changed) const {
    // Changes to non-persistent memories are not reported. The observer is copied under the lock
    // and called without it, so it may call back into the firmware.
    if (!changed || !IsPersistentMemory(*changed)) return;
    MemoryChanged observer;
    {
        std::lock_guard lock(mutex_);
        observer = memoryChanged_;
    }
    if (observer) observer(*changed);
}

void CommandFirmware::SetLinkUp(bool up) {
    std::lock_guard lock(mutex_);
    linkUp_ = up;
}

bool CommandFirmware::InSession() const {
    std::lock_guard lock(mutex_);
    return session_;
}

unsigned CommandFirmware::StreamedChunks() const {
    std::lock_guard lock(mutex_);
    return streamedChunks_;
}

uint8_t CommandFirmware::Execute(const CommandPacket& request, CommandPacket& reply,
                                 std::optional<SimMemory>& changed) {
    // Runs with mutex_ already held by Handle. The checksum is stored low byte first, and a
    // mismatch rejects the request before any command runs.
    if (CommandChecksum(request) !=
        (request[kPacketChecksum] | static_cast<uint16_t>(request[kPacketChecksum + 1]) << 8))
        return kStatusRejected;

    const uint8_t command = request[kPacketCommand];
    const size_t length = request[kPacketLength];
    // Little-endian: the bytes 0x10 and 0x02 give offset 0x0210, which is 528.
    const size_t offset = request[kPacketOffset] | static_cast<size_t>(request[kPacketOffset + 1]) << 8;
    const std::span<const uint8_t> payloadIn(request.data() + kPacketPayload, kCommandChunkSize);
    const std::span<uint8_t> payloadOut(reply.data() + kPacketPayload, kCommandChunkSize);

    auto read = [&](SimMemory m) -> uint8_t {
        // Length must be 1..kCommandChunkSize; a range past the end of the memory gives
        // out-of-range rather than rejected.
        if (length == 0 || length > kCommandChunkSize) return kStatusRejected;
        return memories_[m].Read(offset, payloadOut.first(length)) ? kStatusOk : kStatusOutOfRange;
    };
    auto write = [&](SimMemory m) -> uint8_t {
        if (length == 0 || length > kCommandChunkSize) return kStatusRejected;
        FirmwareMemory& memory = memories_[m];
        if (!memory.Contains(offset, length)) return kStatusOutOfRange;
        const auto at = memory.Bytes().begin() + static_cast<std::ptrdiff_t>(offset);
        // changed is set only when the bytes differ, so rewriting identical data reports nothing.
        if (!std::equal(payloadIn.begin(), payloadIn.begin() + static_cast<std::ptrdiff_t>(length), at))
            changed = m;
        memory.Write(offset, payloadIn.first(length));
        return kStatusOk;
    };

    switch (command) {
        case kCmdBegin:
            session_ = true;
            return kStatusOk;
        case kCmdEnd:
            session_ = false;
            return kStatusOk;
        case kCmdReadInfo:
            return read(SimMemory::kInfo);
        case kCmdReadData:
            return read(SimMemory::kData);
        case kCmdWriteData:
            return write(SimMemory::kData);
        case kCmdReadKeymap:
            return read(SimMemory::kKeyBlock);
        case kCmdWriteKeymap:
            return write(SimMemory::kKeyBlock);
        case kCmdWriteLight:
            return write(SimMemory::kLightMask);
        case kCmdStreamLight: {
            const uint8_t status = write(SimMemory::kFrame);
            // Counted only for accepted frame chunks.
            if (status == kStatusOk) ++streamedChunks_;
            return status;
        }
        case kCmdWriteMacro:
            return write(SimMemory::kMacro);
        case kCmdReadDataAt:
            return read(SimMemory::kStatus);
        case kCmdReadKeymapEx:
            return read(SimMemory::kLedIndex);
        case kCmdQueryLink:
            // Answered in payload byte 0 from the state set by SetLinkUp; the link query takes no
            // offset or length.
            payloadOut[0] = linkUp_ ? kLinkUp : 0x00;
            return kStatusOk;
        default:
            return kStatusRejected;
    }
}

CommandOutcome CommandFirmware::Handle(std::span<const uint8_t> request) {
    CommandPacket in{};
    // A shorter request is zero-padded, and a longer one is cut to the packet size.
    std::copy_n(request.begin(), std::min(request.size(), in.size()), in.begin());
    const uint8_t command = in[kPacketCommand];
    const std::vector<Fault> fired = faults_.OnPacket(command);
    auto has = [&](FaultKind k) {
        return std::any_of(fired.begin(), fired.end(), [k](const Fault& f) { return f.kind == k; });
    };

    CommandOutcome outcome;
    // An unplug returns before anything runs, so there is no reply and no memory change.
    if (has(FaultKind::kUnplug)) {
        outcome.unplug = true;
        return outcome;
    }

    CommandPacket reply{};
    std::optional<SimMemory> changed;
    reply[kPacketReportId] = kCommandReportId;
    reply[kPacketCommand] = command;
    reply[kPacketLength] = in[kPacketLength];
    reply[kPacketOffset] = in[kPacketOffset];
    reply[kPacketOffset + 1] = in[kPacketOffset + 1];
    {
        std::lock_guard lock(mutex_);
        const auto forced = std::find_if(fired.begin(), fired.end(),
                                         [](const Fault& f) { return f.kind == FaultKind::kStatus; });
        // A forced status skips Execute entirely, so memory and session stay as they were.
        reply[kPacketStatus] = forced != fired.end() ? forced->status : Execute(in, reply, changed);
    }
    // Reported after the lock is released, since Tell takes the lock again.
    Tell(changed);
    if (has(FaultKind::kWrongEcho)) reply[kPacketCommand] = OtherCommand(command);
    // Sealed after the wrong echo, so that reply still carries a valid checksum; the bad-checksum
    // fault is applied after sealing so that it survives.
    SealCommandPacket(reply);
    if (has(FaultKind::kBadChecksum))
        reply[kPacketChecksum] = static_cast<uint8_t>(reply[kPacketChecksum] ^ 0xFF);

    if (has(FaultKind::kStrayReplyFirst)) {
        CommandPacket stray = reply;
        stray[kPacketCommand] = OtherCommand(command);
        SealCommandPacket(stray);
        // The stray reply is sealed on its own and comes before the real one.
        outcome.replies.push_back(stray);
    }
    outcome.replies.push_back(reply);
    for (const Fault& f : fired)
        if (f.kind == FaultKind::kLateReply) outcome.delayMs = std::max(outcome.delayMs, f.delayMs);
    // The command has still run; only its replies are dropped.
    if (has(FaultKind::kNoReply)) outcome.replies.clear();
    return outcome;
}

}  // namespace r88::sim
