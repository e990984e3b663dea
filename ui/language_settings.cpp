/*
 * Locates the settings file and the language files under the user and program folders. The chosen
 * language is stored as its id under the LANGUAGE key, while callers work with its index in the
 * language list.
 */
#include "ui/language_settings.h"

#include <QSettings>

#include "platform/app_identity.h"
#include "platform/paths.h"
#include "platform/trace.h"
#include "ui/language_config.h"

namespace r88::ui {

namespace {
constexpr char kLanguageKey[] = "LANGUAGE";
}

QString SettingsFilePath() {
    return QString::fromStdString(UserSettingsFilePath());
}

QString LanguageConfigPath() {
    return QString::fromStdString(ProgramFolder()) + QStringLiteral("DefaultData/Language.config");
}

QString LanguageFilePath(const QString& languageFile) {
    if (languageFile.isEmpty()) return {};
    return QString::fromStdString(ProgramFolder()) + QStringLiteral("lang/") + languageFile;
}

int StoredLanguageIndex() {
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    bool ok = false;
    const int id = settings.value(kLanguageKey).toString().toInt(&ok);
    // A missing or non-numeric value selects index 0, and so does an id absent from the list. A
    // stored "3" with entries of ids 1 and 3 gives index 1.
    if (!ok) return 0;
    const auto entries = ReadLanguageConfig(LanguageConfigPath().toStdString());
    return LanguageIndexOfId(entries, id).value_or(0);
}

void SaveLanguageId(int id) {
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue(kLanguageKey, QString::number(id));
    settings.sync();
    if (settings.status() == QSettings::NoError) Trace("写成功！");
}

}  // namespace r88::ui
