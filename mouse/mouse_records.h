#pragma once
// The mouse's records as bytes: the device information it reports, the map
// from logical buttons to key slots, and the per-profile settings block (70
// bytes written, 75 read back). Pure functions, no channel.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/hid_command_set.h"
#include "profile/profile_records.h"

namespace r88 {

// ---- device information ----
struct MouseDeviceInfo {
    std::array<std::uint8_t, kInfoBlockSize> bytes{};

    static constexpr std::size_t kSlotCount = 5;
    static constexpr std::size_t kMacroUnits = 6;  // of 128 bytes
    static constexpr std::size_t kDpiStep = 11;
    static constexpr std::size_t kMaxDpiStep = 12;  // u16
    static constexpr std::size_t kDpiBase = 14;     // u16, the DPI of step 0

    std::size_t SlotCount() const { return bytes[kSlotCount]; }
    std::size_t MacroCapacity() const { return static_cast<std::size_t>(bytes[kMacroUnits]) * 128; }
    std::uint8_t DpiStep() const { return bytes[kDpiStep]; }
    std::uint16_t MaxDpiStep() const { return U16(kMaxDpiStep); }
    std::uint16_t DpiBase() const { return U16(kDpiBase); }
    // The DPI shown for step value `step`; the device and the documents carry the step.
    std::uint32_t DisplayedDpi(std::uint16_t step) const {
        return static_cast<std::uint32_t>(step) * DpiStep() + DpiBase();
    }
    // The highest DPI a stage can show (the DPI edit boxes' maximum).
    std::uint32_t MaxDpi() const { return DisplayedDpi(MaxDpiStep()); }

private:
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
};

// ---- buttons ----
inline constexpr std::size_t kMouseLogicalButtons = 11;
inline constexpr std::uint8_t kMouseNoSlot = 126;

// The factory code of each logical button: left, right, middle, forward,
// back, DPI up, DPI down, G key, DPI cycle, game mode, M8.
extern const std::array<KeyAssignment, kMouseLogicalButtons> kMouseDefaultButtonCodes;

// Logical button -> key slot (kMouseNoSlot: the button has no slot).
struct CMouseButtonMap {
    std::array<std::uint8_t, kMouseLogicalButtons> slotOf{};
    CMouseButtonMap() { slotOf.fill(kMouseNoSlot); }
    bool operator==(const CMouseButtonMap&) const = default;
};

// Whether the block is as the factory codes it: every logical button's
// factory code in exactly one slot. Only then do the codes tell which slot
// is which button; once a button is remapped to another's code they cannot.
bool IsFactoryCodedMouseBlock(std::span<const std::uint8_t> keyBlock, std::size_t slotCount);

// Each logical button gets the first slot (0..slotCount-1) of the key block
// that holds its factory code; with `uniqueOnly`, only a button whose code is
// in exactly one slot (a code in two slots may be another button remapped).
// Slots past what the block holds are never looked at.
CMouseButtonMap BuildMouseButtonMap(std::span<const std::uint8_t> keyBlock, std::size_t slotCount,
                                    bool uniqueOnly = false);

// The key block to write (slotCount x 3 bytes): the block read at connection
// (`base`, zeros past it), with assignment i at the slot of logical button i.
// A slot without a button keeps what it held; a mapped button beyond the list
// gets its factory code, and one whose code is 00 00 00 keeps its slot's code
// (a zero slot would leave the button dead).
std::vector<std::uint8_t> EncodeMouseKeyBlock(const CMouseButtonMap& map, std::size_t slotCount,
                                              std::span<const KeyAssignment> assignments,
                                              std::span<const std::uint8_t> base = {});

// ---- settings block ----
inline constexpr std::size_t kMouseSettingsWriteSize = 70;
inline constexpr std::size_t kMouseSettingsReadSize = 75;
inline constexpr std::size_t kMouseSettingsStride = 128;  // profile P at P x 128
inline constexpr std::size_t kMouseDpiStages = 5;
inline constexpr std::size_t kMouseDpiStageSize = 9;
// Effects the mouse runs itself; higher ids exist only in the application.
inline constexpr std::uint8_t kMouseEffectLimit = 9;

using MouseSettingsBlock = std::array<std::uint8_t, kMouseSettingsWriteSize>;
using MouseSettingsImage = std::array<std::uint8_t, kMouseSettingsReadSize>;

namespace mouse_byte {
inline constexpr std::size_t kActiveProfile = 0;
inline constexpr std::size_t kEffect = 1;
inline constexpr std::size_t kBrightness = 2;
inline constexpr std::size_t kSpeed = 3;  // 4 - speed (plain speed on the receiver)
inline constexpr std::size_t kDirection = 4;
inline constexpr std::size_t kMultiColor = 5;
inline constexpr std::size_t kRed = 6;
inline constexpr std::size_t kGreen = 7;
inline constexpr std::size_t kBlue = 8;
inline constexpr std::size_t kPolling = 11;
inline constexpr std::size_t kActiveStage = 12;
inline constexpr std::size_t kLiftOff = 13;
inline constexpr std::size_t kStages = 14;  // five records of 9 bytes
inline constexpr std::size_t kScreenFlag = 59;
inline constexpr std::size_t kScreenWidth = 60;   // u16
inline constexpr std::size_t kScreenHeight = 62;  // u16
inline constexpr std::size_t kCorrectMinSq = 64;
inline constexpr std::size_t kCorrectPixThresh = 65;
}  // namespace mouse_byte

// What a profile puts into the settings block.
struct MouseSettingsValues {
    LightState light;
    std::uint16_t pollingOption = 0;  // "ReportStages" "StageActive", as stored
    std::uint8_t activeStage = 0;     // "DPIStages" "StageActive"
    std::uint16_t liftOffOption = 0;  // "HeightStages" "StageActive", as stored
    std::vector<DpiStage> stages;    // the first five are sent
    std::vector<CorrectionPreset> corrections;
};

// The polling-rate and lift-off options of the profile's system settings,
// as stored (16 bits each).
std::uint16_t MousePollingOption(const MouseSystemSettings& system);
std::uint16_t MouseLiftOffOption(const MouseSystemSettings& system);

// The mouse's tables: polling-rate options 0..4 and lift-off options 0..1.
// A value outside them is no setting of the mouse and is never sent.
inline constexpr int kPollingOptions = 5;
inline constexpr int kLiftOffOptions = 2;
bool MouseOptionsInTables(const MouseSettingsValues& values);

// The arguments the callers give besides the profile's values.
struct MouseScreenArgs {
    std::uint8_t activeProfileByte = 0;
    std::uint8_t screenFlag = 0;  // 1: width and height are sent
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// The block to write. `receiver`: the mouse is reached through its receiver,
// which takes the plain speed level in byte 3. Speeds above 4 count as 4.
// Only values that MouseOptionsInTables accepts are meant to be sent.
MouseSettingsBlock EncodeMouseSettings(const MouseSettingsValues& values, const MouseScreenArgs& args,
                                       bool receiver);

// The light state of a block read back: effect, brightness, speed (4 - byte
// 3; a byte above 4 gives speed 0), multicolour and colour from the block;
// the direction and the spare values keep what `light` holds.
void DecodeMouseLight(std::span<const std::uint8_t, kMouseSettingsReadSize> image, LightState& light);

}  // namespace r88
