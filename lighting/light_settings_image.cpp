/*
 * Converts the 21-byte settings image between its wire form and its kept form, which differ only
 * in the speed byte. It also moves bytes 1 to 8 between an image and a LightState, leaving byte 0
 * and the device's own bytes as they are.
 */
#include "lighting/light_settings_image.h"

#include <algorithm>

namespace r88 {

namespace {
std::uint8_t FlipSpeed(std::uint8_t value) {
    // The flip is its own inverse: level 1 travels as 3, and 3 comes back as 1.
    return static_cast<std::uint8_t>(kSpeedLevels - value);
}
}  // namespace

LightSettingsImage DecodeLightSettings(const std::uint8_t* received) {
    LightSettingsImage image{};
    // Precondition: `received` holds at least 21 bytes. Only the first 21 bytes of a 25-byte
    // record are taken.
    std::copy_n(received, image.size(), image.begin());
    image[settings_byte::kSpeed] = FlipSpeed(image[settings_byte::kSpeed]);
    return image;
}

LightSettingsImage EncodeLightSettings(const LightSettingsImage& image, std::uint8_t profileEffect) {
    LightSettingsImage out = image;
    // Effect 9 or higher is sent as 0; for example, effect 3 is sent as 3 and effect 10 as 0.
    out[settings_byte::kEffect] = profileEffect >= kFirstHostOnlyEffect ? 0 : profileEffect;
    out[settings_byte::kSpeed] = FlipSpeed(image[settings_byte::kSpeed]);
    return out;
}

LightState LightStateOfImage(const LightSettingsImage& image) {
    LightState light;
    light.effect = image[settings_byte::kEffect];
    light.brightness = image[settings_byte::kBrightness];
    light.speed = image[settings_byte::kSpeed];
    light.direction = image[settings_byte::kDirection];
    light.multiColor = image[settings_byte::kMultiColor];
    light.red = image[settings_byte::kRed];
    light.green = image[settings_byte::kGreen];
    light.blue = image[settings_byte::kBlue];
    return light;
}

void CopyLightState(const LightState& state, LightSettingsImage& image) {
    image[settings_byte::kEffect] = state.effect;
    image[settings_byte::kBrightness] = state.brightness;
    image[settings_byte::kSpeed] = state.speed;
    image[settings_byte::kDirection] = state.direction;
    image[settings_byte::kMultiColor] = state.multiColor;
    image[settings_byte::kRed] = state.red;
    image[settings_byte::kGreen] = state.green;
    image[settings_byte::kBlue] = state.blue;
}

}  // namespace r88
