#pragma once
// The name a device kind shows in the strip, as a language text identifier.
// The device table's names ("keyboard", "MousePad", "HD") stay what they
// are, folder names and keys; only what the user reads is translated.
#include <QString>
#include <string>
#include <string_view>

namespace r88 {

// The text identifier of the device name; a name without one comes back as
// it is (the lookup then shows it unchanged).
QString DeviceDisplayNameId(std::string_view deviceName);

// The name in English, for callers that read no translations (the session
// bus); a name without one comes back as it is.
std::string DeviceEnglishName(std::string_view deviceName);

}  // namespace r88
