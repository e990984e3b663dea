#include "app/device_display_name.h"

namespace r88 {

namespace {
constexpr char kMouseNameText[] = "device_name_mouse";
constexpr char kKeyboardNameText[] = "device_name_keyboard";
constexpr char kMousePadNameText[] = "device_name_mousepad";
constexpr char kHeadsetNameText[] = "device_name_headset";

struct DisplayName {
    std::string_view deviceName;
    const char* textId;
};
constexpr DisplayName kDisplayNames[] = {
    {"mouse", kMouseNameText},       {"keyboard", kKeyboardNameText}, {"keyboard5284", kKeyboardNameText},
    {"MousePad", kMousePadNameText}, {"HD", kHeadsetNameText},
};
}  // namespace

QString DeviceDisplayNameId(std::string_view deviceName) {
    for (const DisplayName& d : kDisplayNames)
        if (d.deviceName == deviceName) return QString::fromLatin1(d.textId);
    return QString::fromUtf8(deviceName.data(), static_cast<qsizetype>(deviceName.size()));
}

}  // namespace r88
