/*
 * Persists the program's pointer values (speed, wheel lines, double-click time, precision) as
 * decimal strings in an INI file at path_. Load opens the file afresh and reads each key into an
 * optional, so a missing or non-numeric value comes back empty. Save writes each present value,
 * removes the key of each empty one, then syncs.
 */
#include "ui/pointer_settings_store.h"

#include <QSettings>

namespace r88::ui {

namespace {
constexpr char kSpeedKey[] = "Pointer/Speed";
constexpr char kWheelLinesKey[] = "Pointer/WheelLines";
constexpr char kDoubleClickKey[] = "Pointer/DoubleClickTime";
constexpr char kPrecisionKey[] = "Pointer/Precision";

// A number the program could have stored; anything else counts as not stored.
std::optional<std::uint32_t> Read(const QSettings& settings, const char* key) {
    bool ok = false;
    // The value is read as text and parsed as unsigned, so "-3", "1.5" or an empty value fail and
    // count as not stored.
    const uint value = settings.value(QLatin1String(key)).toString().toUInt(&ok);
    if (!ok) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Off or on; any other number was not stored by the program.
std::optional<std::uint32_t> Precision(const QSettings& settings) {
    const std::optional<std::uint32_t> value = Read(settings, kPrecisionKey);
    // A stored 2 loads as nothing, while 0 and 1 pass through unchanged.
    if (value && *value > 1) return std::nullopt;
    return value;
}

void Write(QSettings& settings, const char* key, const std::optional<std::uint32_t>& value) {
    if (value)
        settings.setValue(QLatin1String(key), QString::number(*value));
    else
        settings.remove(QLatin1String(key));
}
}  // namespace

StoredPointer CPointerSettingsStore::Load() const {
    const QSettings settings(path_, QSettings::IniFormat);
    return StoredPointer{Read(settings, kSpeedKey), Read(settings, kWheelLinesKey),
                         Read(settings, kDoubleClickKey), Precision(settings)};
}

void CPointerSettingsStore::Save(const StoredPointer& values) {
    QSettings settings(path_, QSettings::IniFormat);
    Write(settings, kSpeedKey, values.speed);
    Write(settings, kWheelLinesKey, values.wheelLines);
    Write(settings, kDoubleClickKey, values.doubleClickMs);
    Write(settings, kPrecisionKey, values.precision);
    // sync writes the changes to the file now rather than when settings is destroyed at the end of
    // the call.
    settings.sync();
}

}  // namespace r88::ui
