/*
 * Asks the update service whether a target has a newer version and turns the JSON answer into an
 * UpdateInfo. QueryUpdate builds the URL and form body, sends them through CWebClient into a fixed
 * buffer, and drops any failed or non-2xx exchange. It then hands the zero-terminated text to
 * ReadUpdateAnswer, which parses with a depth limit, checks every member's type before reading
 * any, and compares the new version with the installed one. Every refusal goes through NotChecked,
 * so the info keeps whatever it already held.
 */
#include "update/update_query.h"

#include <json/json.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

namespace r88 {

namespace {
// Given to the reader as stackLimit; an answer nested deeper fails to parse (see ParseObject).
constexpr unsigned kMaxResponseDepth = 16;

// Absent and null members read as "" or 0; a member of another type makes
// the whole answer unusable.
bool IsText(const Json::Value& v) {
    return v.isNull() || v.isString();
}

// The version may come as text or as an unsigned number; StringMember turns a number into its
// decimal text through asString.
bool IsVersion(const Json::Value& v) {
    return IsText(v) || v.isUInt64();
}

std::string StringMember(const Json::Value& v) {
    return v.isNull() ? std::string() : v.asString();
}

// All member types are checked before any member is read, so a member of the wrong type refuses
// the answer instead of being read.
bool WellFormed(const Json::Value& root) {
    return IsText(root["path"]) && IsText(root["name"]) && IsText(root["version_name"]) &&
           IsText(root["app_key"]) && IsVersion(root["version"]) &&
           (root["device_id"].isNull() || root["device_id"].isInt());
}

UpdateInfo NotChecked(UpdateInfo info) {
    info.status = update_status::kNotChecked;
    return info;
}

// Reads only up to the first zero byte. It succeeds only for a JSON object, so an array or a bare
// number is refused.
bool ParseObject(const char* text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = kMaxResponseDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    const char* end = text + std::strlen(text);
    try {
        if (!reader->parse(text, end, &out, &errors)) return false;
    } catch (const std::exception&) {
        // The reader throws on nesting deeper than the limit: a broken or
        // hostile answer must not end the program.
        return false;
    }
    return out.isObject();
}
}  // namespace

std::string UpdateQueryUrl(const std::string& baseUrl) {
    std::string url = baseUrl;
    if (url.empty() || url.back() != '/') url.push_back('/');
    return url + "api/" + "updates";
}

std::string UpdateRequestBody(const UpdateTarget& target) {
    // Firmware 0x0108 gives "&version=108" and application 103 gives "&version=103". 32 bytes hold
    // the prefix plus any int.
    char version[32];
    std::snprintf(version, sizeof version, target.versionFormat == 0 ? "&version=%d" : "&version=%x",
                  target.currentVersion);
    return "app_key=" + target.appKey + version;
}

UpdateInfo QueryUpdate(const UpdateTarget& target, const std::string& baseUrl, CWebClient& client) {
    UpdateInfo info;
    const std::string body = UpdateRequestBody(target);
    std::vector<char> buffer(kUpdateResponseBufferSize, '\0');
    // The body goes with its terminating zero.
    const int received =
        client.WebRequest("POST", UpdateQueryUrl(baseUrl), body.c_str(), body.size() + 1, buffer, false);
    // The buffer holds "NO_LINK_SERVER" when the request never went out, and that text becomes the
    // name. After an oversize body or a bad method the buffer is all zeros, so the name is empty.
    if (received <= 0) {
        info.name = buffer.data();
        return NotChecked(std::move(info));
    }
    // An error page, a redirect or a body cut short says nothing about versions.
    const int http = client.LastHttpStatus();
    if (client.LastError() != web_error::kNone || http < 200 || http > 299) return NotChecked(std::move(info));

    return ReadUpdateAnswer(buffer.data(), target, std::move(info));
}

UpdateInfo ReadUpdateAnswer(const char* text, const UpdateTarget& target, UpdateInfo info) {
    Json::Value root;
    if (!ParseObject(text, root) || !WellFormed(root)) return NotChecked(std::move(info));
    // An answer that names another target is not about this one.
    const std::string answeredKey = StringMember(root["app_key"]);
    // An absent or empty app_key is accepted as being about this target.
    if (!answeredKey.empty() && answeredKey != target.appKey) return NotChecked(std::move(info));

    const bool firmware = target.versionFormat != 0;
    info.downloadPath = StringMember(root["path"]);
    info.name = StringMember(root["name"]);
    info.versionName = StringMember(root["version_name"]);
    const std::string version = StringMember(root["version"]);
    info.newVersionText = "V" + version;
    info.deviceId = root["device_id"].isInt() ? root["device_id"].asInt() : 0;

    // Firmware versions are read in hexadecimal and application versions in decimal, the same way
    // they were sent. For example, firmware "0108" reads 264, which is above an installed 0x0103
    // (259), so the row becomes available.
    const unsigned long newVersion = ServiceVersionNumber(version, firmware ? 16 : 10);
    info.currentVersionText = CurrentVersionText(target);
    // Application rows show version_name, replacing the "V" + version text set above.
    if (!firmware) info.newVersionText = info.versionName;
    // A negative installed version counts as 0, so any nonzero service version is newer.
    const unsigned long current =
        target.currentVersion < 0 ? 0ul : static_cast<unsigned long>(target.currentVersion);
    info.status = current < newVersion ? update_status::kAvailable : update_status::kUpToDate;
    return info;
}

}  // namespace r88
