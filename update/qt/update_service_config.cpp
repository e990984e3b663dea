/*
 * Reads the update service's base URL and certificate-authority file from the INI settings file,
 * trimming surrounding whitespace; every other field keeps its default.
 */
#include "update/qt/update_service_config.h"

#include <QSettings>

#include "ui/language_settings.h"

namespace r88 {

UpdateServiceConfig ReadUpdateServiceConfig() {
    QSettings settings(ui::SettingsFilePath(), QSettings::IniFormat);
    UpdateServiceConfig config;
    config.baseUrl = settings.value(QLatin1String(kUpdateServerUrlKey)).toString().trimmed().toStdString();
    config.client.caFile = settings.value(QLatin1String(kUpdateCaFileKey)).toString().trimmed().toStdString();
    return config;
}

}  // namespace r88
