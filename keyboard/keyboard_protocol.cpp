/*
 * Drives the keyboard through channel_, wrapping command sequences in CMD_BEGIN and CMD_END.
 * ReadConnection reads the info block, key block and LED table and builds map_, which links UI
 * keys to slots and LEDs. Key writes, light toggles and key events depend on that map; macro
 * writes and key writes refresh info_ first. Settings are read from the active profile's record.
 * Results use kResultOk for success, and Note keeps the first failure while later commands,
 * CMD_END included, still run. The LED mask is kept on the host and sent whole until one whole
 * send succeeds, then byte by byte.
 */
#include "keyboard/keyboard_protocol.h"

#include <algorithm>

namespace r88 {
namespace {

// Returned when there is no builder, or when a built image did not reach the keyboard.
constexpr int kMacroNotWritten = -1;

// Keeps the first result that was not 1.
void Note(int& first, int result) {
    // Example: results 1, 3 and then 5 leave 3.
    if (first == kResultOk && result != kResultOk) first = result;
}

}  // namespace

int CKeyboardProtocol::ReadInfo() {
    std::array<uint8_t, kInfoBlockSize> info{};
    const int r = channel_.CMD_READ_INFO(info);
    // Only a whole block replaces the one kept.
    if (r == kResultOk) info_ = info;
    return r;
}

int CKeyboardProtocol::ReadConnection(std::span<const KeyAssignmentPair> keyList) {
    if (!channel_.IsOpen()) return kResultNoReply;
    kept_.Load(channel_.Hid());
    // The keyboard's mask may differ from the host's copy (another program,
    // its own keys, a profile written before): the next toggle sends it whole.
    maskSent_ = false;
    int first = kResultOk;
    Note(first, channel_.CMD_BEGIN());
    const int infoResult = ReadInfo();
    Note(first, infoResult);
    // CMD_END is still sent so the sequence begun above is closed.
    if (infoResult != kResultOk) {
        // Without this keyboard's slot count nothing else can be read safely.
        Note(first, channel_.CMD_END());
        return first;
    }
    // Each slot takes 3 bytes of the key block, so the slot count sets the data length.
    const size_t slots = info_[kInfoSlotCount];
    tooManySlots_ = false;
    if (!channel_.SetDataLength(static_cast<unsigned>(slots * 3))) {
        // More slots than the key table holds: nothing of this keyboard can be mapped.
        map_ = KeySlotMap{};
        hasMap_ = false;
        tooManySlots_ = true;
        slotCount_ = 0;
        Note(first, channel_.CMD_END());
        return first;
    }
    std::array<uint8_t, kKeyTableMaxBytes> block{};
    std::array<uint8_t, kKeyboardMaxSlots> leds{};
    const int blockResult = channel_.CMD_READ_KEYMAP(block);
    Note(first, blockResult);
    const int ledResult = channel_.CMD_READ_KEYMAP_EX(leds);
    Note(first, ledResult);
    Note(first, channel_.CMD_END());
    // If either read fails, block_, slotCount_ and map_ keep their earlier values.
    if (blockResult != kResultOk || ledResult != kResultOk) return first;
    // Read before they are overwritten, so the hints below can tell whether the old map fits this
    // slot count.
    const bool hadMap = hasMap_;
    const size_t previousSlots = slotCount_;
    block_ = block;
    slotCount_ = slots;
    hasMap_ = true;

    // The map is taken first from the LED table, then from a map kept for this slot count, and
    // last by building it from the key block.
    if (const std::optional<KeySlotMap> byLeds = KeySlotMapFromLedTable(std::span(leds).first(slots), slots)) {
        map_ = *byLeds;
        // Kept so that a later connection whose LED table gives no map can use this one.
        kept_.KeepMap(slots, {map_.slotOf.begin(), map_.slotOf.end()}, {map_.ledOf.begin(), map_.ledOf.end()});
        return first;
    }
    if (const std::optional<KeptUnitState> kept = kept_.MapFor(slots, kKeyboardUiKeys);
        kept && kept->ledOf.size() == kKeyboardUiKeys) {
        KeySlotMap map;
        for (size_t j = 0; j < kKeyboardUiKeys; ++j) {
            // Only entries that fit this keyboard are taken.
            if (kept->slotOf[j] < slots) map.slotOf[j] = kept->slotOf[j];
            if (kept->ledOf[j] < kKeyboardLedCount) map.ledOf[j] = kept->ledOf[j];
        }
        map_ = map;
        return first;
    }

    std::array<KeyAssignment, kKeyboardUiKeys> current{};
    KeySlotHints hints;
    // Current codes are passed as hints only when keyList covers all UI keys.
    if (keyList.size() >= kKeyboardUiKeys) {
        for (size_t j = 0; j < kKeyboardUiKeys; ++j) current[j] = keyList[j].current.code;
        hints.current = current;
    }
    // A map found earlier on a keyboard of the same slot count still fits it.
    const KeySlotMap previous = map_;
    if (hadMap && previousSlots == slots) hints.previous = &previous;
    map_ = BuildKeySlotMap(std::span(block).first(slots * 3), std::span(leds).first(slots), slots, hints);
    return first;
}

int CKeyboardProtocol::ReadSettings(LightState& light, KeyboardSystemSettings& system) {
    if (!channel_.IsOpen()) return kResultNoReply;
    uint8_t active = 0;
    int r = channel_.CMD_READ_DATA(std::span(&active, 1), 0);
    if (r != kResultOk) return r;
    KeyboardSettingsRecord record{};
    // Byte 0 holds the active profile number; its record starts at that number times the record
    // size, so profile 2 starts at 2 * kKeyboardRecordSize.
    r = channel_.CMD_READ_DATA(record, static_cast<uint16_t>(active * kKeyboardRecordSize));
    if (r != kResultOk) return r;
    // The active profile number is written into the record, and record_ and the outputs change
    // only when both reads succeed.
    record[record_byte::kActiveProfile] = active;
    record_ = record;
    DecodeKeyboardSettings(record_, light, system);
    return kResultOk;
}

int CKeyboardProtocol::WriteSettings(const LightState& light, const KeyboardSystemSettings& system) {
    int first = kResultOk;
    if (channel_.IsOpen()) Note(first, channel_.CMD_BEGIN());
    const KeyboardSettingsRecord record = EncodeKeyboardSettings(light, system);
    Note(first, channel_.CMD_WRITE_DATA(record, 0));
    Note(first, channel_.CMD_END());
    return first;
}

int CKeyboardProtocol::WriteKeyAssignments(int table, std::span<const KeyAssignmentPair> keyList) {
    int first = kResultOk;
    if (channel_.IsOpen()) {
        Note(first, ReadInfo());
        Note(first, channel_.CMD_BEGIN());
    }
    // A nonzero table sends no data, only the table number. Table 0 encodes over the block read
    // from the keyboard and is sent only when a map exists; otherwise only CMD_END goes out.
    if (table != 0) {
        Note(first, channel_.CMD_WRITE_KEYMAP({}, table));
    } else if (hasMap_) {
        const auto block = EncodeKeyBlock(map_, keyList, std::span(block_).first(slotCount_ * 3));
        Note(first, channel_.CMD_WRITE_KEYMAP(block, table));
    }
    Note(first, channel_.CMD_END());
    return first;
}

int CKeyboardProtocol::WriteMacros(const MacroImageBuilder& build, int* commands) {
    const bool open = channel_.IsOpen();
    if (open) ReadInfo();
    std::vector<uint8_t> image;
    // The builder gets MacroCapacity() and fills the image; a result of 0 means it was built.
    const int result = build ? build(MacroCapacity(), image) : kMacroNotWritten;
    const bool sending = open && result == 0 && !image.empty();
    int sent = kResultOk;
    if (open) Note(sent, channel_.CMD_BEGIN());
    if (sending) Note(sent, channel_.CMD_WRITE_MACRO(image));
    Note(sent, channel_.CMD_END());
    // Receives the commands' own first failure, separate from the returned build result.
    if (commands != nullptr) *commands = sent;
    // An image that did not reach the keyboard whole counts as not written,
    // so the page reports the failure instead of a success.
    return sending && sent != kResultOk ? kMacroNotWritten : result;
}

int CKeyboardProtocol::SetAllKeyLights(bool on) {
    mask_.fill(on ? 0xFF : 0x00);
    return SendWholeMask();
}

int CKeyboardProtocol::SendWholeMask() {
    const int r = channel_.CMD_WRITE_LIGHT(mask_);
    // maskSent_ turns true only on success, so toggles keep sending the whole mask until one whole
    // send works.
    if (r == kResultOk) maskSent_ = true;
    return r;
}

void CKeyboardProtocol::SeedKeyLights(std::span<const bool> lit) {
    // Nothing is sent here; clearing maskSent_ makes the next toggle send the whole seeded mask.
    maskSent_ = false;
    mask_.fill(0x00);
    for (size_t key = 0; key < lit.size() && key < kKeyboardUiKeys; ++key)
        if (lit[key]) SetKeyLightBit(mask_, map_.ledOf[key], true);
}

int CKeyboardProtocol::SetKeyLights(std::span<const bool> lit) {
    SeedKeyLights(lit);
    return SendWholeMask();
}

int CKeyboardProtocol::ToggleKeyLight(size_t uiKey, bool on) {
    // A key past the UI keys, or one whose bit was not set, sends nothing and reports success.
    if (uiKey >= kKeyboardUiKeys) return kResultOk;
    const std::optional<size_t> byte = SetKeyLightBit(mask_, map_.ledOf[uiKey], on);
    if (!byte) return kResultOk;
    if (!maskSent_) return SendWholeMask();
    // Once the whole mask has been sent, only the changed byte is written, at its own offset.
    return channel_.CMD_WRITE_LIGHT(std::span(mask_).subspan(*byte, 1), static_cast<uint16_t>(*byte));
}

std::optional<KeyboardKeyEvent> CKeyboardProtocol::KeyEventFor(uint16_t code) const {
    const KeyboardNotification n = DecodeKeyboardNotification(code);
    // Only key-down and key-up notices are turned into events, and only for slots mapped to a UI
    // key.
    if (n.kind != KeyboardNotice::kKeyDown && n.kind != KeyboardNotice::kKeyUp) return std::nullopt;
    const std::optional<size_t> key = map_.KeyOnSlot(n.slot);
    if (!key) return std::nullopt;
    return KeyboardKeyEvent{*key, n.kind == KeyboardNotice::kKeyDown};
}

}  // namespace r88
