#include "platform/stored_input_settings.h"

#include "platform/pointer_control.h"

namespace r88 {

CStoredInputSettings::CStoredInputSettings(std::unique_ptr<IInputSettings> backend,
                                           std::unique_ptr<IKeyRepeatStore> store,
                                           std::unique_ptr<IPointerStore> pointerStore)
    : backend_(std::move(backend)), store_(std::move(store)), pointerStore_(std::move(pointerStore)) {}

void CStoredInputSettings::ApplyStored() {
    if (backend_->Supported()) {
        const StoredKeyRepeat stored = store_->Load();
        if (stored.repeat) backend_->SetKeyRepeatRate(*stored.repeat);
        if (stored.delay) backend_->SetKeyRepeatDelay(*stored.delay);
    }
    const std::uint32_t support = backend_->PointerSupport();
    if (!pointerStore_ || support == 0) return;
    const StoredPointer stored = pointerStore_->Load();
    if (stored.speed && (support & kPointerSpeedSetting)) backend_->SetPointerSpeed(*stored.speed);
    if (stored.wheelLines && (support & kWheelLinesSetting)) backend_->SetWheelLines(*stored.wheelLines);
    if (stored.doubleClickMs && (support & kDoubleClickTimeSetting))
        backend_->SetDoubleClickTime(*stored.doubleClickMs);
}

void CStoredInputSettings::SetKeyRepeatRate(std::uint16_t repeat) {
    backend_->SetKeyRepeatRate(repeat);
    if (!backend_->Supported()) return;
    StoredKeyRepeat stored = store_->Load();
    stored.repeat = repeat;
    store_->Save(stored);
}

void CStoredInputSettings::SetKeyRepeatDelay(std::uint16_t delay) {
    backend_->SetKeyRepeatDelay(delay);
    if (!backend_->Supported()) return;
    StoredKeyRepeat stored = store_->Load();
    stored.delay = delay;
    store_->Save(stored);
}

void CStoredInputSettings::SetPointerSpeed(std::uint32_t speed) {
    backend_->SetPointerSpeed(speed);
    // Kept as the desktop got it, so a stored 0 can never come back.
    KeepPointer(kPointerSpeedSetting, &StoredPointer::speed, ClampPointerSpeed(speed));
}

void CStoredInputSettings::SetWheelLines(std::uint32_t lines) {
    backend_->SetWheelLines(lines);
    KeepPointer(kWheelLinesSetting, &StoredPointer::wheelLines, lines);
}

void CStoredInputSettings::SetDoubleClickTime(std::uint32_t ms) {
    backend_->SetDoubleClickTime(ms);
    KeepPointer(kDoubleClickTimeSetting, &StoredPointer::doubleClickMs, ms);
}

void CStoredInputSettings::KeepPointer(std::uint32_t setting,
                                       std::optional<std::uint32_t> StoredPointer::*field,
                                       std::uint32_t value) {
    if (!pointerStore_ || (backend_->PointerSupport() & setting) == 0) return;
    StoredPointer stored = pointerStore_->Load();
    stored.*field = value;
    pointerStore_->Save(stored);
}

}  // namespace r88
