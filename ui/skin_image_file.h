#pragma once
// "main.ini" in the application data folder: the stock background the user
// chose last ([SKINIMAGE] FLAGS "1" for a stock picture, "0" after a reset,
// IMAGE the picture name).
#include <QString>
#include <optional>

namespace r88::ui {

struct SkinImageRecord {
    QString flags;
    QString image;
};

// <application data folder>main.ini
QString SkinIniPath();

// The recorded choice; nothing when the file or its [SKINIMAGE] section is
// missing, or the file is not a small text file.
std::optional<SkinImageRecord> ReadSkinIni(const QString& path);

// Writes the whole file through a temporary file renamed over it, so a crash
// leaves the old file or the new one. False when it could not be written
// (the old file is then unchanged) or a value would not fit on one line.
bool WriteSkinIni(const QString& path, const SkinImageRecord& record);

}  // namespace r88::ui
