#pragma once
// Key repeat values the program set are kept in the user's settings and set
// again when the program starts: a new desktop session begins with the
// desktop's own defaults, and the keyboard's connection read would otherwise
// take those into the profile.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/input_settings.h"

namespace r88 {

// What the program set last; a value it never set is absent.
struct StoredKeyRepeat {
    std::optional<std::uint16_t> repeat;
    std::optional<std::uint16_t> delay;
    bool operator==(const StoredKeyRepeat&) const = default;
};

// Where the values are kept (the application's settings file).
class IKeyRepeatStore {
public:
    virtual ~IKeyRepeatStore() = default;
    virtual StoredKeyRepeat Load() const = 0;
    virtual void Save(const StoredKeyRepeat& values) = 0;
};

// A backend that also stores what is set through it. Nothing is stored while
// the backend is unsupported: the values then live in the profile only.
class CStoredInputSettings : public IInputSettings {
public:
    CStoredInputSettings(std::unique_ptr<IInputSettings> backend, std::unique_ptr<IKeyRepeatStore> store);

    // Sets the stored values on the desktop again (once, at start-up).
    void ApplyStored();

    bool Supported() const override { return backend_->Supported(); }
    std::optional<KeyRepeatSettings> ReadKeyRepeat() override { return backend_->ReadKeyRepeat(); }
    void SetKeyRepeatRate(std::uint16_t repeat) override;
    void SetKeyRepeatDelay(std::uint16_t delay) override;

private:
    std::unique_ptr<IInputSettings> backend_;
    std::unique_ptr<IKeyRepeatStore> store_;
};

}  // namespace r88
