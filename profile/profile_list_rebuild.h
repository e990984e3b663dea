#pragma once
// A device's profiles outlive its list file: each is a document
// <profileUUID>.Json in the device folder. When "ProfileList.ini" is lost or
// torn, the list is rebuilt from those documents instead of starting over
// with a fresh profile that hides them all.
#include <string>
#include <vector>

#include "platform/json_file.h"
#include "profile/device_profile_list.h"

namespace r88 {

// A list file that cannot be read is kept under this suffix (then ".1", ".2", ...).
inline constexpr char kUnreadableListSuffix[] = ".unreadable";

// The profile documents in folder (which ends with '/'): regular files
// <id>.Json that hold a JSON object with a string "profilename" and a
// "profileUUID" equal to id. Oldest modification first (ties by identifier),
// at most kMaxProfileEntries of them.
std::vector<ProfileEntry> FindProfileDocuments(const std::string& folder, const CJsonFile& json);

// When the list file at path is there but holds no list (torn, not JSON, too
// large, not a file), renames it to <path>.unreadable, or .unreadable.<n>
// with the first n that is free, so the user's data is not overwritten.
// Returns the new path, "" when nothing was moved.
std::string SetAsideUnreadableList(const std::string& path, const CJsonFile& json);

}  // namespace r88
