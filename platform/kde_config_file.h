#pragma once
// Reading and changing single entries of a KDE configuration file
// (kcminputrc, kdeglobals): "[Group]" or nested "[Outer][Inner]" headers
// and "Key=Value" lines. Everything else in the file (comments, other
// groups, entries with locale or flag suffixes) is kept as it was.
#include <optional>
#include <string>
#include <vector>

namespace r88 {

// A group's path: {"Keyboard"}, or {"Libinput", "1133", "49271", "Mouse"}.
using KdeConfigGroup = std::vector<std::string>;

// The value of key in group; nullopt when the file, group or key is absent.
std::optional<std::string> ReadKdeConfigEntry(const std::string& path, const KdeConfigGroup& group,
                                              const std::string& key);

// Sets key in group, adding the group and key where they are missing and
// the file and its folder where there is none. The file is replaced whole;
// false when it could not be written.
bool WriteKdeConfigEntry(const std::string& path, const KdeConfigGroup& group, const std::string& key,
                         const std::string& value);

// "[a][b]" for {"a", "b"}.
std::string KdeConfigGroupHeader(const KdeConfigGroup& group);

}  // namespace r88
