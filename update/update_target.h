#pragma once
// What can be updated (the application and the firmware of each device
// model) and what one update query found out about it.
#include <string>
#include <string_view>
#include <vector>

namespace r88 {

struct UpdateTarget {
    int versionFormat = 0;   // 0: decimal (the application); else 16-bit hexadecimal (firmware)
    int targetType = 0;      // a small number per row; the query does not use it
    int currentVersion = 0;  // installed now; 0: unknown, and the row is skipped
    std::string appKey;      // what the service knows this target by: one per row
    std::string modelCode;   // device model code, "ALL" for the application
    std::string productName;
    std::string label;        // the text shown for the row
    std::string versionText;  // fixed version text of the row, "V0103"

    bool IsApplication() const;
};

// Row status values, as the settings window shows them. Unscoped, so that a
// status stays the plain number the rows and the row controls keep.
namespace update_status {
enum UpdateRowStatus : int {
    kUnknown = 0,
    kAvailable,
    kAvailableToo,
    kQueued,
    kUpdating,
    kUpdated,
    kUpdatingToo,
    kUpToDate,
    kFailed,
    // The file is in the download folder but nothing here installed it.
    kDownloaded,
    // The service could not be asked, or its answer made no sense.
    kNotChecked,
};
static_assert(kFailed == 8 && kNotChecked == 10, "the row statuses keep their numbers");
}  // namespace update_status

struct UpdateInfo {
    int status = update_status::kUnknown;
    int deviceId = 0;                // "device_id" of the response
    std::string name;                // the row's label; "NO_LINK_SERVER" when unreachable
    std::string currentVersionText;  // "V%04x" (firmware) or "V%d" (application)
    std::string versionName;         // "version_name"
    std::string newVersionText;      // firmware "V" + "version"; application: the version name
    std::string downloadPath;        // "path": where the update file is
    std::string localFile;           // where it is kept once downloaded
    int rowIndex = 0;
};

inline constexpr char kNoLinkServer[] = "NO_LINK_SERVER";
inline constexpr char kApplicationModelCode[] = "ALL";
inline constexpr char kApplicationRowLabel[] = "VANTIRO  R88 Gaming Keyboard :";
inline constexpr std::size_t kFirmwareTargetCount = 5;

// The application version as a number: the dots removed and the rest read
// as a decimal number, "1.0.3" gives 103; "" or no digits give 0.
int AppVersionNumber(std::string_view versionText);
// A version the service sent, read in `base` (10 or 16) from the first
// character up to the first one that is not a digit of that base: " -5",
// "-1" and "0x0108" (hexadecimal) read 0. Saturates instead of wrapping.
unsigned long ServiceVersionNumber(std::string_view text, int base);
// The version of this build.
int InstalledAppVersion();

// The six targets: five device-model rows (row k takes the firmware version
// of the k-th device in the strip) and the application row last, with its
// current version filled in. Firmware versions start at 0. Every row has its
// own app key, so the service can tell the targets apart.
std::vector<UpdateTarget> UpdateTargetTable();

// "V%04x" of a firmware version, "V%d" of an application version.
std::string CurrentVersionText(const UpdateTarget& target);

}  // namespace r88
