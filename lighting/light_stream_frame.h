#pragma once
// The bytes of a light stream frame, as a device takes them: three per LED
// in LED order, red, green, blue, each colour × alpha / 256. The window's
// sending path and r88ctl render both encode frames here, so what r88ctl
// prints is what a device is sent.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace r88 {

// The longest light stream a command channel takes.
inline constexpr std::size_t kLightStreamMaxBytes = 512;
// The most LEDs a frame carries: LED 126 is an empty place in the keyboard's
// LED table, and the frame ends before it.
inline constexpr std::size_t kLightStreamMaxLeds = 126;

using LightStreamBuffer = std::array<std::uint8_t, kLightStreamMaxBytes>;

// Encodes `ledFrame` (LED values as the LED frame packs them: red, green,
// blue, alpha from the low byte up) into `out`; returns the byte count.
// LEDs past kLightStreamMaxLeds, or past what `out` holds, are not sent.
std::size_t EncodeLightStream(std::span<const std::uint32_t> ledFrame, std::span<std::uint8_t> out);

}  // namespace r88
