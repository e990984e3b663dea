/*
 * Turns a device table name into the text identifier and English name the strip shows for it,
 * through one shared table; a name the table lacks comes back unchanged from both functions.
 */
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
    const char* english;  // what the English language file says for textId
};
// Names compare exactly, case included: "keyboard" and "keyboard5284" share the keyboard text,
// while "mousepad" matches no row.
constexpr DisplayName kDisplayNames[] = {
    {"mouse", kMouseNameText, "Mouse"},
    {"keyboard", kKeyboardNameText, "Keyboard"},
    {"keyboard5284", kKeyboardNameText, "Keyboard"},
    {"MousePad", kMousePadNameText, "Mouse pad"},
    {"HD", kHeadsetNameText, "Headset"},
};
}  // namespace

QString DeviceDisplayNameId(std::string_view deviceName) {
    for (const DisplayName& d : kDisplayNames)
        if (d.deviceName == deviceName) return QString::fromLatin1(d.textId);
    // No row matched, so the name itself comes back as UTF-8 text.
    return QString::fromUtf8(deviceName.data(), static_cast<qsizetype>(deviceName.size()));
}

std::string DeviceEnglishName(std::string_view deviceName) {
    for (const DisplayName& d : kDisplayNames)
        if (d.deviceName == deviceName) return d.english;
    return std::string(deviceName);
}

}  // namespace r88
