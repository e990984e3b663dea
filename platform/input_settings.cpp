/*
 * Keeps the process's one input-settings backend in a function-local slot. SystemInputSettings
 * returns that backend when one is installed, and otherwise a static backend that reports no
 * support and refuses every setter.
 */
#include "platform/input_settings.h"

namespace r88 {
namespace {

class CUnsupportedInputSettings : public IInputSettings {
public:
    bool Supported() const override { return false; }
    std::optional<KeyRepeatSettings> ReadKeyRepeat() override { return std::nullopt; }
    bool SetKeyRepeatRate(std::uint16_t) override { return false; }
    bool SetKeyRepeatDelay(std::uint16_t) override { return false; }
};

std::unique_ptr<IInputSettings>& Installed() {
    static std::unique_ptr<IInputSettings> installed;
    return installed;
}

}  // namespace

IInputSettings& SystemInputSettings() {
    static CUnsupportedInputSettings unsupported;
    // An empty slot, including after installing nullptr, falls through to this.
    if (const auto& installed = Installed()) return *installed;
    return unsupported;
}

void SetSystemInputSettings(std::unique_ptr<IInputSettings> settings) {
    Installed() = std::move(settings);
}

}  // namespace r88
