/*
 * Runs the mouse's command sequences on a borrowed CHidCommandChannel and keeps what they read:
 * the information block, the raw key block, the button map and the settings image. A
 * ReadConnection must succeed before WriteKeyAssignments sends anything, because the write needs
 * hasMap_ and keyBlock_. Each write first reads the information block again, so it uses the
 * current slot count and macro capacity.
 */
#include "mouse/mouse_protocol.h"

#include <algorithm>
#include <vector>

namespace r88 {
namespace {

// The macro write's failure result: no builder, a failed information read, or a failed link or
// command after building.
constexpr int kMacroFailed = -1;

}  // namespace

bool CMouseProtocol::LinkUp() {
    // A wired channel skips the query. Only a slow channel sends CMD_QUERY_LINK, and that result
    // decides.
    return !channel_.IsSlow() || channel_.CMD_QUERY_LINK();
}

int CMouseProtocol::ReadInfo() {
    MouseDeviceInfo info;
    const int r = channel_.CMD_READ_INFO(info.bytes);
    // Only a whole block replaces the one kept.
    if (r == kResultOk) info_ = info;
    return r;
}

int CMouseProtocol::ReadConnection() {
    if (!channel_.IsOpen() || !LinkUp()) return kResultNoReply;
    kept_.Load(channel_.Hid());
    int r = channel_.CMD_BEGIN();
    if (r != kResultOk) return r;
    if ((r = ReadInfo()) != kResultOk) return r;
    const std::size_t slots = info_.SlotCount();
    // The key table length is three bytes per slot, so 5 slots set 15.
    if (!channel_.SetDataLength(static_cast<unsigned>(slots * 3))) {
        // More slots than the key table holds: the block cannot be read.
        return channel_.CMD_END();
    }
    std::array<std::uint8_t, kKeyTableMaxBytes> block{};
    if ((r = channel_.CMD_READ_KEYMAP(block)) != kResultOk) return r;
    if ((r = channel_.CMD_END()) != kResultOk) return r;
    // keyBlock_ and hasMap_ change only after begin, read and end all returned 1, so a failed read
    // keeps the last good block.
    keyBlock_ = block;
    hasMap_ = true;
    const std::span<const std::uint8_t> read = std::span(block).first(slots * 3);
    // A kept map wins over the block's codes. Its slots at or past the current slot count are left
    // as kMouseNoSlot, so a smaller table never gets an out-of-range slot.
    if (const std::optional<KeptUnitState> kept = kept_.MapFor(slots, kMouseLogicalButtons)) {
        CMouseButtonMap map;
        for (std::size_t j = 0; j < kMouseLogicalButtons; ++j)
            if (kept->slotOf[j] < slots) map.slotOf[j] = kept->slotOf[j];
        map_ = map;
    } else if (IsFactoryCodedMouseBlock(read, slots)) {
        map_ = BuildMouseButtonMap(read, slots);
        // Only a map taken from a factory-coded block is saved, since only then did the codes
        // identify every button.
        kept_.KeepMap(slots, {map_.slotOf.begin(), map_.slotOf.end()}, {});
    } else {
        map_ = BuildMouseButtonMap(read, slots, true);
    }
    return kResultOk;
}

int CMouseProtocol::WriteSettings(const MouseSettingsValues& values, int profile,
                                  const MouseScreenArgs& args) {
    if (!channel_.IsOpen()) return kResultNoReply;
    // Profile 3 starts at 384. The check keeps start + 70 within 0x10000, so the start offset fits
    // the 16-bit argument of CMD_WRITE_DATA.
    const long start = static_cast<long>(profile) * static_cast<long>(kMouseSettingsStride);
    if (profile < 0 || start + static_cast<long>(kMouseSettingsWriteSize) > 0x10000) return kResultNoReply;
    if (!MouseOptionsInTables(values)) return kResultOptionRefused;
    const MouseSettingsBlock block = EncodeMouseSettings(values, args, channel_.IsSlow());
    if (!LinkUp()) return kResultNoReply;
    int r = channel_.CMD_BEGIN();
    if (r != kResultOk) return r;
    if (!LinkUp()) return kResultNoReply;
    r = channel_.CMD_WRITE_DATA(block, static_cast<std::uint16_t>(start));
    if (r != kResultOk) return r;
    if (!LinkUp()) return kResultNoReply;
    return channel_.CMD_END();
}

int CMouseProtocol::ReadSettings(LightState& light, std::uint8_t& activeStage) {
    if (!channel_.IsOpen()) return kResultNoReply;
    channel_.SetSyncLighting(false);
    if (!LinkUp()) return kResultNoReply;
    std::uint8_t active = 0;
    int r = channel_.CMD_READ_DATA(std::span(&active, 1), 0);
    if (r != kResultOk) return r;
    MouseSettingsImage image{};
    // The active profile's block is read at active × 128; active 2 reads 75 bytes at 256.
    r = channel_.CMD_READ_DATA(image, static_cast<std::uint16_t>(active * kMouseSettingsStride));
    if (r != kResultOk) return r;
    image[mouse_byte::kActiveProfile] = active;
    image_ = image;
    DecodeMouseLight(image_, light);
    activeStage = image_[mouse_byte::kActiveStage];
    return kResultOk;
}

int CMouseProtocol::ReadSettingsHead(std::array<std::uint8_t, kSettingsHeadSize>& head) {
    if (!channel_.IsOpen() || !LinkUp()) return kResultNoReply;
    std::array<std::uint8_t, kSettingsHeadSize> read{};
    const int r = channel_.CMD_READ_DATA(read, 0);
    if (r == kResultOk) head = read;
    return r;
}

int CMouseProtocol::WriteKeyAssignments(int profile, std::span<const KeyAssignment> assignments) {
    if (profile != 0) return kResultBadTableIndex;
    if (!channel_.IsOpen() || !hasMap_ || !LinkUp()) return kResultNoReply;
    int r = ReadInfo();
    if (r != kResultOk) return r;
    const std::size_t slots = info_.SlotCount();
    if (!channel_.SetDataLength(static_cast<unsigned>(slots * 3))) return kResultNoReply;
    // The channel sends DataLength() bytes from a buffer at least that long.
    std::vector<std::uint8_t> block =
        EncodeMouseKeyBlock(map_, slots, assignments, std::span(keyBlock_).first(std::min(slots * 3, keyBlock_.size())));
    if (!LinkUp()) return kResultNoReply;
    if ((r = channel_.CMD_BEGIN()) != kResultOk) return r;
    if (!LinkUp()) return kResultNoReply;
    if ((r = channel_.CMD_WRITE_KEYMAP(block, 0)) != kResultOk) return r;
    if (!LinkUp()) return kResultNoReply;
    return channel_.CMD_END();
}

int CMouseProtocol::WriteMacros(const MacroImageBuilder& build, int* commands) {
    int unused = kResultOk;
    // sent refers either to the caller's int or to a local, so the code below writes through one
    // reference in both cases.
    int& sent = commands != nullptr ? *commands : unused;
    sent = kResultNoReply;
    if (!channel_.IsOpen() || !LinkUp()) return 0;
    if ((sent = ReadInfo()) != kResultOk) return kMacroFailed;
    std::vector<std::uint8_t> image;
    const int result = build ? build(info_.MacroCapacity(), image) : kMacroFailed;
    // A nonzero builder result, such as an excess count, or an empty image is returned as it is.
    // sent then still holds ReadInfo's 1, since no command was due.
    if (result != 0 || image.empty()) return result;
    // sent is reset before each step, so a link found down there leaves 0 in it.
    sent = kResultNoReply;
    if (!LinkUp() || (sent = channel_.CMD_BEGIN()) != kResultOk) return kMacroFailed;
    sent = kResultNoReply;
    if (!LinkUp() || (sent = channel_.CMD_WRITE_MACRO(image)) != kResultOk) return kMacroFailed;
    sent = kResultNoReply;
    if (!LinkUp() || (sent = channel_.CMD_END()) != kResultOk) return kMacroFailed;
    return 0;
}

std::optional<MousePowerStatus> CMouseProtocol::ReadPowerStatus() {
    if (!channel_.IsOpen() || !LinkUp()) return std::nullopt;
    MousePowerStatus status{};
    if (channel_.CMD_READ_DATA_AT(status, 0) != kResultOk) return std::nullopt;
    // Byte 3 is overwritten from the channel's kind rather than taken from what was read.
    status[kPowerReceiverByte] = channel_.IsSlow() ? 1 : 0;
    return status;
}

}  // namespace r88
