#include "platform/stored_input_settings.h"

namespace r88 {

CStoredInputSettings::CStoredInputSettings(std::unique_ptr<IInputSettings> backend,
                                           std::unique_ptr<IKeyRepeatStore> store)
    : backend_(std::move(backend)), store_(std::move(store)) {}

void CStoredInputSettings::ApplyStored() {
    if (!backend_->Supported()) return;
    const StoredKeyRepeat stored = store_->Load();
    if (stored.repeat) backend_->SetKeyRepeatRate(*stored.repeat);
    if (stored.delay) backend_->SetKeyRepeatDelay(*stored.delay);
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

}  // namespace r88
