#pragma once
// The keyboard's command sequences on its command channel: the connection
// read (information block, key block, LED table) that builds the slot map,
// the settings record, the key block, the macro image and the per-key light
// mask. The keyboard page owns one of these; r88ctl and the tests run the
// same object on a channel of their own.
//
// Results are the channel's CommandResult values: each operation returns the
// first command result that was not 1, or 1. Commands the keyboard skips on a
// closed channel (begin, the information block, the macro write) count as
// nothing; the rest return 0 there. Callers that carry on after a failure
// simply ignore the result.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/hid_command_channel.h"
#include "device/kept_unit_state.h"
#include "keyboard/keyboard_records.h"
#include "macro/macro_image.h"

namespace r88 {

// A key notification turned into a UI key.
struct KeyboardKeyEvent {
    size_t uiKey = 0;
    bool pressed = false;
};

class CKeyboardProtocol {
public:
    explicit CKeyboardProtocol(CHidCommandChannel& channel) : channel_(channel) {}

    // Where this keyboard's kept state lives (DeviceDataFolder; empty: nowhere).
    void KeepStateIn(std::string folder) { kept_.SetFolder(std::move(folder)); }

    // On connection: begin, the information block, the key table length
    // N x 3, the key block, the LED table, end; then the slot map. The LED
    // table gives it (it never changes when keys are remapped); where the
    // table cannot decide, the map kept from this keyboard's last connection
    // does, and only then the codes: `keyList` is the current profile's (what
    // the host last wrote), so remapped keys keep their slots. A map the table
    // gave is kept for the next connection.
    // A closed channel reads nothing and keeps the map. N x 3 past 512 stops
    // after the information block with no map (no key gets a slot;
    // HasSlotMap tells, TooManySlots says why). An information block, key
    // block or LED table that could not be read keeps the map as it was (a
    // map from zeros would leave every key without its slot).
    int ReadConnection(std::span<const KeyAssignmentPair> keyList = {});

    // The active profile p (1 byte at 0) and its record at p x 25 (byte 0
    // replaced by p) into `light` and the three flags of `system`; only while
    // open. A failed read changes nothing.
    int ReadSettings(LightState& light, KeyboardSystemSettings& system);

    // Begin (only while open), record 0 at offset 0, end.
    int WriteSettings(const LightState& light, const KeyboardSystemSettings& system);

    // The information block and begin (only while open), the key block for
    // `table` (only 0 is accepted, others give -201 and send nothing), end.
    // The block starts from the one read at connection, so a slot no key
    // maps to keeps what it held. Without a slot map no key block is sent:
    // an all-zero block would disable every key.
    int WriteKeyAssignments(int table, std::span<const KeyAssignmentPair> keyList);

    // The information block (only while open), the image built for its
    // capacity, begin and the image (only while open and when the builder
    // gave 0), end. Returns the builder's result, or -1 when an image was
    // sent and a command of the write did not return 1.
    // `commands`, when given, gets the first command result of the write that
    // was not 1 (1 when all were, or nothing was to be sent on an open channel).
    int WriteMacros(const MacroImageBuilder& build, int* commands = nullptr);

    // The whole light mask, all on or all off.
    int SetAllKeyLights(bool on);
    // The whole light mask with the LEDs of the keys `lit` names (by UI key)
    // on and every other off.
    int SetKeyLights(std::span<const bool> lit);
    // Sets or clears the mask bit of UI key `uiKey`'s LED and sends that one
    // byte at its own offset; a key without an LED sends nothing. The first
    // toggle after a connection sends the whole mask instead: the keyboard's
    // other bytes may not be what the host's copy holds.
    int ToggleKeyLight(size_t uiKey, bool on);
    // The host's copy of the mask from the keys `lit` names (by UI key),
    // nothing sent: what the profile says the keyboard holds.
    void SeedKeyLights(std::span<const bool> lit);

    // The UI key of a key-down or key-up notification, by the slot map; none
    // for other codes and for slots no key is on.
    std::optional<KeyboardKeyEvent> KeyEventFor(uint16_t code) const;

    const KeySlotMap& SlotMap() const { return map_; }
    bool HasSlotMap() const { return hasMap_; }
    // The last connection read found more slots than a key block holds.
    bool TooManySlots() const { return tooManySlots_; }
    // The kept state of this keyboard (its cut-short mark).
    CKeptUnit& Kept() { return kept_; }
    const CKeptUnit& Kept() const { return kept_; }
    size_t SlotCount() const { return slotCount_; }
    const std::array<uint8_t, kInfoBlockSize>& Info() const { return info_; }
    size_t MacroCapacity() const { return static_cast<size_t>(info_[kInfoMacroUnits]) * 128; }
    const KeyboardSettingsRecord& Record() const { return record_; }
    const KeyLightMask& LightMask() const { return mask_; }

    static constexpr size_t kInfoSlotCount = 5;
    static constexpr size_t kInfoMacroUnits = 6;

private:
    int ReadInfo();
    // The whole mask; once through, single bytes may follow.
    int SendWholeMask();

    CHidCommandChannel& channel_;
    std::array<uint8_t, kInfoBlockSize> info_{};
    size_t slotCount_ = 0;
    KeySlotMap map_;
    bool hasMap_ = false;
    bool tooManySlots_ = false;
    // The key block as read at connection (what a slot without a key keeps).
    std::array<uint8_t, kKeyTableMaxBytes> block_{};
    // Whether the whole light mask went out since the connection.
    bool maskSent_ = false;
    CKeptUnit kept_;
    KeyboardSettingsRecord record_{};
    KeyLightMask mask_{};
};

}  // namespace r88
