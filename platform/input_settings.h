#pragma once
// The desktop's input settings the device pages take and set: the keyboard's
// repeat rate and delay and the mouse's four pointer settings. Where the
// desktop offers no way to set one the backend says so and the pages keep
// the value in the profile only.
#include <cstdint>
#include <memory>
#include <optional>

namespace r88 {

// Repeat 0..31 (slow to fast) and RepeatDelay 0..3, as profiles store them.
struct KeyRepeatSettings {
    std::uint16_t repeat = 31;
    std::uint16_t delay = 1;
    bool operator==(const KeyRepeatSettings&) const = default;
};

// The mouse's pointer settings, one flag each in PointerSupport().
enum PointerSetting : std::uint32_t {
    kPointerSpeedSetting = 1u << 0,
    kPointerPrecisionSetting = 1u << 1,
    kWheelLinesSetting = 1u << 2,
    kDoubleClickTimeSetting = 1u << 3,
};
inline constexpr std::uint32_t kAllPointerSettings =
    kPointerSpeedSetting | kPointerPrecisionSetting | kWheelLinesSetting | kDoubleClickTimeSetting;

// Wheel lines meaning "the wheel scrolls a page" (the profile's
// OsMouseSettings::kWheelScrollPage).
inline constexpr std::uint32_t kWheelScrollsPage = 0xFFFFFFFFu;

// The desktop's pointer settings as read; one the backend cannot read is absent.
struct PointerSettings {
    std::optional<std::uint32_t> speed;  // 1..20
    std::optional<bool> precision;
    std::optional<std::uint32_t> wheelLines;  // or kWheelScrollsPage
    std::optional<std::uint32_t> doubleClickMs;
    bool operator==(const PointerSettings&) const = default;
};

class IInputSettings {
public:
    virtual ~IInputSettings() = default;
    // Whether the backend can read and set the key repeat.
    virtual bool Supported() const = 0;
    // The desktop's present values; nullopt when unsupported.
    virtual std::optional<KeyRepeatSettings> ReadKeyRepeat() = 0;
    // Set by the pages; also kept in the user's stored settings so that a new
    // desktop session gets them again when the program starts. Failures are
    // not reported.
    virtual void SetKeyRepeatRate(std::uint16_t repeat) = 0;
    virtual void SetKeyRepeatDelay(std::uint16_t delay) = 0;

    // The pointer settings a backend has (kAllPointerSettings flags); a
    // backend without any need not write them. Setting one it does not
    // support leaves the desktop alone. Like the key repeat they are set
    // synchronously: each is one quick request to the display server.
    virtual std::uint32_t PointerSupport() const { return 0; }
    virtual PointerSettings ReadPointer() { return {}; }
    // 0 is set as 1, above 20 as 20.
    virtual void SetPointerSpeed(std::uint32_t /*speed*/) {}
    // Only 0 (off) and 1 (on) change the desktop; other values are ignored.
    virtual void SetPointerPrecision(std::uint32_t /*precision*/) {}
    virtual void SetWheelLines(std::uint32_t /*lines*/) {}
    virtual void SetDoubleClickTime(std::uint32_t /*ms*/) {}
};

// The process's backend (X11 where a display is present, else unsupported).
IInputSettings& SystemInputSettings();
// Start-up chooses the backend once; nullptr goes back to "unsupported".
void SetSystemInputSettings(std::unique_ptr<IInputSettings> settings);

}  // namespace r88
