/*
 * Stores the date of the last update check as {"updatelasttime":{"value":date}} in
 * updatetime.config in the application data folder, and reads it back.
 */
#include "update/update_time_config.h"

#include <ctime>

#include "platform/json_file.h"

namespace r88 {

std::string UpdateTimeConfigPath() {
    return AppDataFolder() + "updatetime.config";
}

// Uses local time, and the month and day have no leading zero, so the text is meant for an
// equality check and not for ordering.
std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

// A missing file, a root that is not an object, or a value that is not a string each give "".
std::string ReadLastCheckDate(const std::string& path) {
    const Json::Value root = CJsonFile().ReadJson(path);
    if (!root.isObject()) return {};
    const Json::Value& last = root["updatelasttime"];
    if (!last.isObject() || !last["value"].isString()) return {};
    return last["value"].asString();
}

// Writes a fresh object, so any other member in the file is lost. It returns WriteJson's result.
int WriteLastCheckDate(const std::string& path, const std::string& date) {
    Json::Value root(Json::objectValue);
    root["updatelasttime"]["value"] = date;
    return CJsonFile().WriteJson(path, root);
}

}  // namespace r88
