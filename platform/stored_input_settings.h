#pragma once
// Key repeat and pointer values the program set are kept in the user's
// settings and set again when the program starts: a new desktop session
// begins with the desktop's own defaults, and the device's connection read
// would otherwise take those into the profile.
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

// The pointer values the program set last (speed already held to 1..20).
struct StoredPointer {
    std::optional<std::uint32_t> speed;
    std::optional<std::uint32_t> wheelLines;
    std::optional<std::uint32_t> doubleClickMs;
    std::optional<std::uint32_t> precision;  // 0 off, 1 on
    bool operator==(const StoredPointer&) const = default;
};

class IPointerStore {
public:
    virtual ~IPointerStore() = default;
    virtual StoredPointer Load() const = 0;
    virtual void Save(const StoredPointer& values) = 0;
};

// A backend that also stores what is set through it. Nothing is stored for
// a setting the backend does not support or a value the desktop refused:
// the value then lives in the profile only.
class CStoredInputSettings : public IInputSettings {
public:
    // Without a pointer store the pointer values are set but not kept.
    CStoredInputSettings(std::unique_ptr<IInputSettings> backend, std::unique_ptr<IKeyRepeatStore> store,
                         std::unique_ptr<IPointerStore> pointerStore = nullptr);

    // Sets the stored values on the desktop again (once, at start-up).
    void ApplyStored();

    bool Supported() const override { return backend_->Supported(); }
    std::optional<KeyRepeatSettings> ReadKeyRepeat() override { return backend_->ReadKeyRepeat(); }
    UserKeyRepeat ReadUserKeyRepeat() override { return backend_->ReadUserKeyRepeat(); }
    bool SetKeyRepeatRate(std::uint16_t repeat) override;
    bool SetKeyRepeatDelay(std::uint16_t delay) override;

    std::uint32_t PointerSupport() const override { return backend_->PointerSupport(); }
    PointerSettings ReadPointer() override { return backend_->ReadPointer(); }
    PointerSettings ReadUserPointer() override { return backend_->ReadUserPointer(); }
    bool SetPointerSpeed(std::uint32_t speed) override;
    bool SetPointerPrecision(std::uint32_t precision) override;
    bool SetWheelLines(std::uint32_t lines) override;
    bool SetDoubleClickTime(std::uint32_t ms) override;

private:
    // Stores one pointer value the desktop took; passes taken on.
    bool KeepPointer(bool taken, std::uint32_t setting, std::optional<std::uint32_t> StoredPointer::*field,
                     std::uint32_t value);

    std::unique_ptr<IInputSettings> backend_;
    std::unique_ptr<IKeyRepeatStore> store_;
    std::unique_ptr<IPointerStore> pointerStore_;
};

}  // namespace r88
