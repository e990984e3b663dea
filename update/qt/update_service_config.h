#pragma once
// Where the update service is: the base URL from the user's settings file
// (key "UpdateServerUrl"), and optionally the file of the certificate
// authorities its certificate is checked against ("UpdateCaFile"; the
// system's when not set; the certificate is always checked). There is no
// default host: with nothing configured no check is made.
#include <QString>
#include <string>
#include <vector>

#include "update/web_request.h"

namespace r88 {

struct UpdateServiceConfig {
    std::string baseUrl;
    WebClientSettings client;
    std::uint64_t maxDownloadBytes = 512ull * 1024 * 1024;
    // Where downloads go; empty: the user's private download folder.
    std::string downloadFolder;
    // Runs with the application's downloaded package as its last argument.
    std::vector<std::string> openCommand{"xdg-open"};
    int openTimeoutMs = 30000;
};

inline constexpr char kUpdateServerUrlKey[] = "UpdateServerUrl";
inline constexpr char kUpdateCaFileKey[] = "UpdateCaFile";

UpdateServiceConfig ReadUpdateServiceConfig();

}  // namespace r88
