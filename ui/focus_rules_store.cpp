#include "ui/focus_rules_store.h"

#include <QSettings>
#include <algorithm>

namespace r88::ui {

namespace {
const QString kGroup = QStringLiteral("FocusProfiles");
const QString kEnabledKey = QStringLiteral("Enabled");
const QString kRulesArray = QStringLiteral("Rules");
const QString kApplicationKey = QStringLiteral("Application");
const QString kDeviceKey = QStringLiteral("Device");
const QString kProfileKey = QStringLiteral("Profile");

// A value the program could have written: plain text (a hand-written list
// or anything else reads as nothing).
std::string Text(const QSettings& settings, const QString& key) {
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString) return {};
    return value.toString().toStdString();
}
}  // namespace

FocusRuleSettings CFocusRulesStore::Load() const {
    QSettings settings(path_, QSettings::IniFormat);
    FocusRuleSettings loaded;
    settings.beginGroup(kGroup);
    loaded.enabled = settings.value(kEnabledKey).toString() == QLatin1String("1");
    // A hand-edited count is not taken at its word.
    const int count = std::min(settings.beginReadArray(kRulesArray), static_cast<int>(kMaxFocusRules));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        FocusRule rule{Text(settings, kApplicationKey), Text(settings, kDeviceKey), Text(settings, kProfileKey)};
        if (ValidFocusRule(rule)) loaded.rules.push_back(std::move(rule));
    }
    settings.endArray();
    settings.endGroup();
    return loaded;
}

void CFocusRulesStore::Save(const FocusRuleSettings& value) {
    QSettings settings(path_, QSettings::IniFormat);
    settings.remove(kGroup);
    settings.beginGroup(kGroup);
    settings.setValue(kEnabledKey, value.enabled ? QStringLiteral("1") : QStringLiteral("0"));
    settings.beginWriteArray(kRulesArray);
    int written = 0;
    for (const FocusRule& rule : value.rules) {
        if (!ValidFocusRule(rule) || written == static_cast<int>(kMaxFocusRules)) continue;
        settings.setArrayIndex(written++);
        settings.setValue(kApplicationKey, QString::fromStdString(rule.application));
        settings.setValue(kDeviceKey, QString::fromStdString(rule.deviceKind));
        settings.setValue(kProfileKey, QString::fromStdString(rule.profile));
    }
    settings.endArray();
    settings.endGroup();
    // QSettings writes a file of its own beside the target and renames it over.
    settings.sync();
}

}  // namespace r88::ui
