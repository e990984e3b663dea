/*
 * Wraps a backend and records each value the backend took, so ApplyStored can set them again at
 * start-up. Each setter calls the backend first and stores only on success. Pointer values go
 * through KeepPointer, which also skips settings the backend does not support.
 */
#include "platform/stored_input_settings.h"

#include "platform/pointer_control.h"

namespace r88 {

CStoredInputSettings::CStoredInputSettings(std::unique_ptr<IInputSettings> backend,
                                           std::unique_ptr<IKeyRepeatStore> store,
                                           std::unique_ptr<IPointerStore> pointerStore)
    : backend_(std::move(backend)), store_(std::move(store)), pointerStore_(std::move(pointerStore)) {}

void CStoredInputSettings::ApplyStored() {
    // Key repeat is replayed only when supported. Pointer replay is independent and needs a store
    // and at least one support bit.
    if (backend_->Supported()) {
        const StoredKeyRepeat stored = store_->Load();
        if (stored.repeat) backend_->SetKeyRepeatRate(*stored.repeat);
        if (stored.delay) backend_->SetKeyRepeatDelay(*stored.delay);
    }
    const std::uint32_t support = backend_->PointerSupport();
    if (!pointerStore_ || support == 0) return;
    const StoredPointer stored = pointerStore_->Load();
    // Each value is set only when its support bit is present; the backend's results are ignored.
    if (stored.speed && (support & kPointerSpeedSetting)) backend_->SetPointerSpeed(*stored.speed);
    if (stored.precision && (support & kPointerPrecisionSetting))
        backend_->SetPointerPrecision(*stored.precision);
    if (stored.wheelLines && (support & kWheelLinesSetting)) backend_->SetWheelLines(*stored.wheelLines);
    if (stored.doubleClickMs && (support & kDoubleClickTimeSetting))
        backend_->SetDoubleClickTime(*stored.doubleClickMs);
}

bool CStoredInputSettings::SetKeyRepeatRate(std::uint16_t repeat) {
    // The backend is called before Supported is checked, and the value is stored only when both
    // succeed.
    if (!backend_->SetKeyRepeatRate(repeat) || !backend_->Supported()) return false;
    // Load, change one field, then save, so the other stored field is kept.
    StoredKeyRepeat stored = store_->Load();
    stored.repeat = repeat;
    store_->Save(stored);
    return true;
}

bool CStoredInputSettings::SetKeyRepeatDelay(std::uint16_t delay) {
    if (!backend_->SetKeyRepeatDelay(delay) || !backend_->Supported()) return false;
    StoredKeyRepeat stored = store_->Load();
    stored.delay = delay;
    store_->Save(stored);
    return true;
}

bool CStoredInputSettings::SetPointerSpeed(std::uint32_t speed) {
    // Kept as the desktop got it, so a stored 0 can never come back.
    return KeepPointer(backend_->SetPointerSpeed(speed), kPointerSpeedSetting, &StoredPointer::speed,
                       ClampPointerSpeed(speed));
}

bool CStoredInputSettings::SetPointerPrecision(std::uint32_t precision) {
    // Values other than off and on leave the desktop alone and are not kept.
    if (precision > 1) return false;
    return KeepPointer(backend_->SetPointerPrecision(precision), kPointerPrecisionSetting,
                       &StoredPointer::precision, precision);
}

bool CStoredInputSettings::SetWheelLines(std::uint32_t lines) {
    return KeepPointer(backend_->SetWheelLines(lines), kWheelLinesSetting, &StoredPointer::wheelLines, lines);
}

bool CStoredInputSettings::SetDoubleClickTime(std::uint32_t ms) {
    return KeepPointer(backend_->SetDoubleClickTime(ms), kDoubleClickTimeSetting,
                       &StoredPointer::doubleClickMs, ms);
}

// A missing pointer store still reports success. SetPointerSpeed(0) hands 0 to the backend but
// stores 1.
bool CStoredInputSettings::KeepPointer(bool taken, std::uint32_t setting,
                                       std::optional<std::uint32_t> StoredPointer::*field,
                                       std::uint32_t value) {
    if (!taken || (backend_->PointerSupport() & setting) == 0) return false;
    if (!pointerStore_) return true;
    StoredPointer stored = pointerStore_->Load();
    // Pointer-to-member assignment updates just the chosen field of the loaded values.
    stored.*field = value;
    pointerStore_->Save(stored);
    return true;
}

}  // namespace r88
