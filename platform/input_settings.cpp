#include "platform/input_settings.h"

namespace r88 {
namespace {

class CUnsupportedInputSettings : public IInputSettings {
public:
    bool Supported() const override { return false; }
    std::optional<KeyRepeatSettings> ReadKeyRepeat() override { return std::nullopt; }
    void SetKeyRepeatRate(std::uint16_t) override {}
    void SetKeyRepeatDelay(std::uint16_t) override {}
};

}  // namespace

IInputSettings& SystemInputSettings() {
    static CUnsupportedInputSettings settings;
    return settings;
}

}  // namespace r88
