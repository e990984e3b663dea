#pragma once
// One question to the update service: is there a newer version of this
// target? A form-encoded POST to <base URL>api/updates with the target's
// app key and current version; the JSON answer names the newest version
// and where its file is.
#include <string>

#include "update/update_target.h"
#include "update/web_request.h"

namespace r88 {

inline constexpr std::size_t kUpdateResponseBufferSize = 102400;

// <base URL>api/updates (a '/' is put after the base URL when it has none).
std::string UpdateQueryUrl(const std::string& baseUrl);

// "app_key=%s&version=%d" (application) or "...&version=%x" (firmware).
std::string UpdateRequestBody(const UpdateTarget& target);

// Sends the query (the body with its terminating zero) and reads the answer.
// Status kAvailable when the service knows a newer version, kUpToDate when
// it does not; kNotChecked when there is no usable answer: unreachable (name
// "NO_LINK_SERVER"), a status other than 2xx, an empty, cut or oversize
// body, or an answer that ReadUpdateAnswer refuses (name empty).
UpdateInfo QueryUpdate(const UpdateTarget& target, const std::string& baseUrl, CWebClient& client);

// The service's answer `text` (zero-terminated) read into `info` as
// QueryUpdate does. Refused with status kNotChecked and `info` otherwise
// unchanged: not a JSON object, a member of the wrong type, or an "app_key" that names
// another target.
UpdateInfo ReadUpdateAnswer(const char* text, const UpdateTarget& target, UpdateInfo info);

}  // namespace r88
