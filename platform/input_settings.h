#pragma once
// The desktop's input settings the device pages take and set: the keyboard's
// repeat rate and delay (the mouse's pointer settings join them). Where the
// desktop offers no way to set them the backend says so and the pages keep
// the values in the profile only.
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

class IInputSettings {
public:
    virtual ~IInputSettings() = default;
    // Whether the backend can read and set the values at all.
    virtual bool Supported() const = 0;
    // The desktop's present values; nullopt when unsupported.
    virtual std::optional<KeyRepeatSettings> ReadKeyRepeat() = 0;
    // Set by the pages; also kept in the user's stored settings so that a new
    // desktop session gets them again when the program starts. Failures are
    // not reported.
    virtual void SetKeyRepeatRate(std::uint16_t repeat) = 0;
    virtual void SetKeyRepeatDelay(std::uint16_t delay) = 0;
};

// The process's backend (X11 where a display is present, else unsupported).
IInputSettings& SystemInputSettings();
// Start-up chooses the backend once; nullptr goes back to "unsupported".
void SetSystemInputSettings(std::unique_ptr<IInputSettings> settings);

}  // namespace r88
