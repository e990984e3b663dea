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

// Key repeat values the user chose; one not chosen is absent.
struct UserKeyRepeat {
    std::optional<std::uint16_t> repeat;
    std::optional<std::uint16_t> delay;
    bool operator==(const UserKeyRepeat&) const = default;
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
    // Only the values the user chose in the desktop's own settings; one at
    // the desktop's default, or on a desktop that cannot tell, is absent.
    // The connection takes these into the profile and no others.
    virtual UserKeyRepeat ReadUserKeyRepeat() { return {}; }
    // Set by the pages; also kept in the user's stored settings so that a new
    // desktop session gets them again when the program starts. Each setter
    // says whether the desktop took the value: false when it refused it or
    // has no such setting, so that nothing is kept as set that was not.
    virtual bool SetKeyRepeatRate(std::uint16_t repeat) = 0;
    virtual bool SetKeyRepeatDelay(std::uint16_t delay) = 0;

    // The pointer settings a backend has (kAllPointerSettings flags); a
    // backend without any need not write them. Setting one it does not
    // support leaves the desktop alone. A backend hands each value over to
    // the desktop without waiting for it to be applied.
    virtual std::uint32_t PointerSupport() const { return 0; }
    virtual PointerSettings ReadPointer() { return {}; }
    // As ReadUserKeyRepeat, for the pointer values.
    virtual PointerSettings ReadUserPointer() { return {}; }
    // 0 is set as 1, above 20 as 20.
    virtual bool SetPointerSpeed(std::uint32_t /*speed*/) { return false; }
    // Only 0 (off) and 1 (on) change the desktop; other values are ignored.
    virtual bool SetPointerPrecision(std::uint32_t /*precision*/) { return false; }
    virtual bool SetWheelLines(std::uint32_t /*lines*/) { return false; }
    virtual bool SetDoubleClickTime(std::uint32_t /*ms*/) { return false; }
};

// The process's backend (the session's desktop, else unsupported).
IInputSettings& SystemInputSettings();
// Start-up chooses the backend once; nullptr goes back to "unsupported".
void SetSystemInputSettings(std::unique_ptr<IInputSettings> settings);

}  // namespace r88
