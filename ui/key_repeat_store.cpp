/*
 * Stores two optional 16-bit key repeat values as decimal text under the KeyRepeat group of an INI
 * settings file, and reads back anything it cannot parse as not stored.
 */
#include "ui/key_repeat_store.h"

#include <QSettings>

namespace r88::ui {

namespace {
constexpr char kRepeatKey[] = "KeyRepeat/Repeat";
constexpr char kDelayKey[] = "KeyRepeat/RepeatDelay";

// A number the program could have stored; anything else counts as not stored.
std::optional<std::uint16_t> Read(const QSettings& settings, const char* key) {
    bool ok = false;
    const uint value = settings.value(QLatin1String(key)).toString().toUInt(&ok);
    // Empty, negative or non-numeric text fails toUInt. "70000" parses but exceeds 0xFFFF, so it
    // also reads as not stored.
    if (!ok || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

void Write(QSettings& settings, const char* key, const std::optional<std::uint16_t>& value) {
    // An absent value deletes the key, so the next Load returns nothing for it instead of a stale
    // number.
    if (value)
        settings.setValue(QLatin1String(key), QString::number(*value));
    else
        settings.remove(QLatin1String(key));
}
}  // namespace

StoredKeyRepeat CKeyRepeatSettingsStore::Load() const {
    const QSettings settings(path_, QSettings::IniFormat);
    return StoredKeyRepeat{Read(settings, kRepeatKey), Read(settings, kDelayKey)};
}

void CKeyRepeatSettingsStore::Save(const StoredKeyRepeat& values) {
    QSettings settings(path_, QSettings::IniFormat);
    Write(settings, kRepeatKey, values.repeat);
    Write(settings, kDelayKey, values.delay);
    settings.sync();
}

}  // namespace r88::ui
