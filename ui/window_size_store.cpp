/*
 * Reads and writes the main window's width, height and maximised flag as strings in an INI
 * settings file under the MainWindow group. The file is opened anew for each call. Load gives a
 * size only when both sides read as numbers from 1 to kLargest, and the flag is true only for the
 * exact string "1".
 */
#include "ui/window_size_store.h"

#include <QSettings>

namespace r88::ui {

namespace {
constexpr char kWidthKey[] = "MainWindow/Width";
constexpr char kHeightKey[] = "MainWindow/Height";
constexpr char kMaximisedKey[] = "MainWindow/Maximised";
// Larger than any screen: a hand-edited or damaged file is not taken at its word.
constexpr int kLargest = 32767;

std::optional<int> ReadSide(const QSettings& settings, const char* key) {
    bool ok = false;
    const int value = settings.value(QLatin1String(key)).toString().toInt(&ok);
    // A missing key or non-numeric text fails toInt, so "abc", "0" and "40000" are all refused.
    if (!ok || value <= 0 || value > kLargest) return std::nullopt;
    return value;
}
}  // namespace

std::optional<StoredWindowSize> CWindowSizeStore::Load() const {
    const QSettings settings(path_, QSettings::IniFormat);
    const std::optional<int> width = ReadSide(settings, kWidthKey);
    const std::optional<int> height = ReadSide(settings, kHeightKey);
    if (!width || !height) return std::nullopt;
    const bool maximised = settings.value(QLatin1String(kMaximisedKey)).toString() == QLatin1String("1");
    return StoredWindowSize{QSize(*width, *height), maximised};
}

void CWindowSizeStore::Save(const StoredWindowSize& value) {
    if (!value.size.isValid()) return;
    QSettings settings(path_, QSettings::IniFormat);
    settings.setValue(QLatin1String(kWidthKey), QString::number(value.size.width()));
    settings.setValue(QLatin1String(kHeightKey), QString::number(value.size.height()));
    settings.setValue(QLatin1String(kMaximisedKey), value.maximised ? QStringLiteral("1") : QStringLiteral("0"));
    // Writes the file before returning.
    settings.sync();
}

}  // namespace r88::ui
