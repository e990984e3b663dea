#pragma once
// "main.ini" in the application data folder: the stock background the user
// chose last ([SKINIMAGE] FLAGS "1" for a stock picture, "0" after a reset,
// IMAGE the picture name). Plain text, read with the other data files.
#include <optional>
#include <string>
#include <string_view>

namespace r88::ui {

struct SkinImageRecord {
    std::string flags;
    std::string image;
};

// <application data folder>main.ini
std::string SkinIniPath();

// The record in the text of the file; nothing when it has no [SKINIMAGE]
// section. Keys and the section name are matched without regard to case.
std::optional<SkinImageRecord> ParseSkinIni(std::string_view text);

// The text of the file; nothing when a value would not fit on one line.
std::optional<std::string> SkinIniText(const SkinImageRecord& record);

// The recorded choice; nothing when the file or its section is missing, or
// the file is not a small text file.
std::optional<SkinImageRecord> ReadSkinIni(const std::string& path);

// Writes the whole file through a temporary file renamed over it, so a crash
// leaves the old file or the new one. False when it could not be written
// (the old file is then unchanged) or a value would not fit on one line.
bool WriteSkinIni(const std::string& path, const SkinImageRecord& record);

}  // namespace r88::ui
