/*
 * Converts the mouse's raw records. It finds each logical button's key slot by searching the key
 * block for the factory codes, and writes assignments back into a copy of that block at those
 * slots. It also packs a profile's values into the 70-byte settings block and unpacks the light
 * state from the 75-byte image. Key blocks are flat runs of three-byte slots (type, param1,
 * param2).
 */
#include "mouse/mouse_records.h"

#include <algorithm>

namespace r88 {
namespace {

// The highest light speed level. A wired mouse stores 4 − speed in byte 3.
constexpr std::uint8_t kMaxLevel = 4;

// Slot k is bytes 3k..3k+2. The caller keeps k below the block size / 3.
KeyAssignment SlotCode(std::span<const std::uint8_t> block, std::size_t slot) {
    return {block[slot * 3], block[slot * 3 + 1], block[slot * 3 + 2]};
}

// Low byte first: 800 is written as 0x20, 0x03.
void PutU16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

const std::array<KeyAssignment, kMouseLogicalButtons> kMouseDefaultButtonCodes = {{
    {assign_type::kMouseButton, 0x01, 0x00},  // left
    {assign_type::kMouseButton, 0x02, 0x00},  // right
    {assign_type::kMouseButton, 0x04, 0x00},  // middle
    {assign_type::kMouseButton, 0x10, 0x00},  // forward
    {assign_type::kMouseButton, 0x08, 0x00},  // back
    {assign_type::kDpi, 0x01, 0x00},          // DPI up
    {assign_type::kDpi, 0x02, 0x00},          // DPI down
    {assign_type::kMKey, 0x00, 0x00},         // G key
    {assign_type::kDpi, 0x03, 0x00},          // DPI cycle
    {assign_type::kSpecial, 0x1B, 0x00},      // game mode
    {assign_type::kDpiShift, 0x90, 0x01},     // M8
}};

namespace {

std::size_t MouseSlotsIn(std::span<const std::uint8_t> keyBlock, std::size_t slotCount) {
    // The smallest of the reported count, the whole slots in the block and kMouseNoSlot. A slot
    // index then fits the map's bytes and never equals the no-slot marker. A reported 40 with a
    // 60-byte block gives 20.
    return std::min({slotCount, keyBlock.size() / 3, std::size_t{kMouseNoSlot}});
}

std::size_t SlotsHolding(std::span<const std::uint8_t> keyBlock, std::size_t slots, const KeyAssignment& code) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < slots; ++k)
        if (SlotCode(keyBlock, k) == code) ++n;
    return n;
}

}  // namespace

bool IsFactoryCodedMouseBlock(std::span<const std::uint8_t> keyBlock, std::size_t slotCount) {
    const std::size_t slots = MouseSlotsIn(keyBlock, slotCount);
    // A button remapped to another button's code makes that code appear twice and its own code
    // disappear, so the block fails this test.
    return std::all_of(kMouseDefaultButtonCodes.begin(), kMouseDefaultButtonCodes.end(),
                       [&](const KeyAssignment& code) { return SlotsHolding(keyBlock, slots, code) == 1; });
}

CMouseButtonMap BuildMouseButtonMap(std::span<const std::uint8_t> keyBlock, std::size_t slotCount,
                                    bool uniqueOnly) {
    CMouseButtonMap map;
    const std::size_t slots = MouseSlotsIn(keyBlock, slotCount);
    for (std::size_t j = 0; j < kMouseLogicalButtons; ++j) {
        if (uniqueOnly && SlotsHolding(keyBlock, slots, kMouseDefaultButtonCodes[j]) != 1) continue;
        // Without uniqueOnly the first matching slot wins, so a code found in two slots goes to
        // the lower one.
        for (std::size_t k = 0; k < slots; ++k)
            if (SlotCode(keyBlock, k) == kMouseDefaultButtonCodes[j]) {
                map.slotOf[j] = static_cast<std::uint8_t>(k);
                break;
            }
    }
    return map;
}

std::vector<std::uint8_t> EncodeMouseKeyBlock(const CMouseButtonMap& map, std::size_t slotCount,
                                              std::span<const KeyAssignment> assignments,
                                              std::span<const std::uint8_t> base) {
    std::vector<std::uint8_t> block(slotCount * 3, 0);
    // Starting from base keeps the bytes of slots that no button owns.
    std::copy_n(base.begin(), std::min(base.size(), block.size()), block.begin());
    for (std::size_t i = 0; i < kMouseLogicalButtons; ++i) {
        const std::size_t slot = map.slotOf[i];
        if (slot == kMouseNoSlot || slot >= slotCount) continue;
        const KeyAssignment code = i < assignments.size() ? assignments[i] : kMouseDefaultButtonCodes[i];
        // An all-zero assignment leaves the slot's current bytes in place.
        if (code == KeyAssignment{}) continue;
        block[slot * 3] = code.type;
        block[slot * 3 + 1] = code.param1;
        block[slot * 3 + 2] = code.param2;
    }
    return block;
}

std::uint16_t MousePollingOption(const MouseSystemSettings& system) {
    // The option is the high 16 bits of words[2]. SetMousePollingOption keeps the low 16.
    return static_cast<std::uint16_t>(system.words[2] >> 16);
}

std::uint16_t MouseLiftOffOption(const MouseSystemSettings& system) {
    return system.word3;
}

bool MouseOptionsInTables(const MouseSettingsValues& values) {
    return values.pollingOption < kPollingOptions && values.liftOffOption < kLiftOffOptions;
}

MouseSettingsBlock EncodeMouseSettings(const MouseSettingsValues& values, const MouseScreenArgs& args,
                                       bool receiver) {
    using namespace mouse_byte;
    MouseSettingsBlock b{};
    const LightState& l = values.light;
    // Speed is capped at 4. Wired, speed 1 is written as 3; through the receiver it is written as
    // 1.
    const std::uint8_t speed = std::min(l.speed, kMaxLevel);
    b[kActiveProfile] = args.activeProfileByte;
    // Effect ids from kMouseEffectLimit (9) up are written as 0.
    b[kEffect] = l.effect >= kMouseEffectLimit ? 0 : l.effect;
    b[kBrightness] = l.brightness;
    b[kSpeed] = receiver ? speed : static_cast<std::uint8_t>(kMaxLevel - speed);
    b[kDirection] = l.direction;
    b[kMultiColor] = l.multiColor;
    b[kRed] = l.red;
    b[kGreen] = l.green;
    b[kBlue] = l.blue;
    b[kPolling] = static_cast<std::uint8_t>(values.pollingOption);
    b[kActiveStage] = values.activeStage;
    b[kLiftOff] = static_cast<std::uint8_t>(values.liftOffOption);
    // Up to five 9-byte records from byte 14, so stage 2 is bytes 32..40: enabled, separateXY,
    // dpiX and dpiY (u16 each), then red, green and blue.
    for (std::size_t i = 0; i < kMouseDpiStages && i < values.stages.size(); ++i) {
        const DpiStage& s = values.stages[i];
        const std::span<std::uint8_t> r =
            std::span(b).subspan(kStages + i * kMouseDpiStageSize, kMouseDpiStageSize);
        r[0] = s.enabled;
        r[1] = s.separateXY;
        PutU16(r, 2, s.dpiX);
        PutU16(r, 4, s.dpiY);
        r[6] = s.red;
        r[7] = s.green;
        r[8] = s.blue;
    }
    b[kScreenFlag] = args.screenFlag;
    PutU16(b, kScreenWidth, args.width);
    PutU16(b, kScreenHeight, args.height);
    // Only the first selected preset is used. With none selected, bytes 64 and 65 stay 0.
    const auto selected = std::find_if(values.corrections.begin(), values.corrections.end(),
                                       [](const CorrectionPreset& c) { return c.select != 0; });
    if (selected != values.corrections.end()) {
        b[kCorrectMinSq] = selected->minSq;
        b[kCorrectPixThresh] = selected->pixThresh;
    }
    return b;
}

void DecodeMouseLight(std::span<const std::uint8_t, kMouseSettingsReadSize> image, LightState& light) {
    using namespace mouse_byte;
    light.effect = image[kEffect];
    light.brightness = image[kBrightness];
    // Reverses the wired encoding: a byte of 1 gives speed 3.
    light.speed = image[kSpeed] > kMaxLevel ? 0 : static_cast<std::uint8_t>(kMaxLevel - image[kSpeed]);
    light.multiColor = image[kMultiColor];
    light.red = image[kRed];
    light.green = image[kGreen];
    light.blue = image[kBlue];
}

}  // namespace r88
