/*
 * Builds the fixed list of update targets and converts versions between text and numbers.
 * UpdateTargetTable makes one firmware row per kModels entry in catalogue order, then the
 * application row last. The parsers turn the build's version string and the service's version text
 * into comparable numbers, and CurrentVersionText formats a number back into row text.
 */
#include "update/update_target.h"

#include <cstdio>

#include "platform/app_identity.h"
#include "profile/text_case.h"

namespace r88 {

namespace {
constexpr char kAppKey[] = "VRGKB";

struct Model {
    const char* appKey;
    const char* code;
    const char* product;
    const char* label;
};
// Our catalogue of device models, in the order of the device strip (the
// rows of the device description table).
constexpr Model kModels[kFirmwareTargetCount] = {
    {"VRGMF", "R88M", "R88 Gaming Mouse", "R88 Mouse :"},
    {"VRGKF", "R88K", "R88 Gaming Keyboard", "R88 Keyboard :"},
    {"VRGPF", "R88P", "R88 Gaming Mouse Pad", "R88 Mouse Pad :"},
    {"VRGHF", "R88H", "R88 Gaming Headset", "R88 Headset :"},
    {"VRGCF", "R88K5", "R88 Compact Keyboard", "R88 Compact Keyboard :"},
};
}  // namespace

bool UpdateTarget::IsApplication() const {
    return SameNameIgnoringCase(modelCode, kApplicationModelCode);
}

// Dots are skipped wherever they are and the first other non-digit ends the read: "1.0.3-x" gives
// 103 and ".5" gives 5. A value past the int maximum gives 0, not a wrapped number.
int AppVersionNumber(std::string_view versionText) {
    long long value = 0;
    bool any = false;
    for (char c : versionText) {
        if (c == '.') continue;
        if (c < '0' || c > '9') break;
        any = true;
        value = value * 10 + (c - '0');
        if (value > 0x7fffffff) return 0;
    }
    return any ? static_cast<int>(value) : 0;
}

unsigned long ServiceVersionNumber(std::string_view text, int base) {
    constexpr unsigned long kMax = static_cast<unsigned long>(-1);
    unsigned long value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // A digit that is outside the base also stops the read: in base 10, "12a" reads 12.
        if (digit < 0 || digit >= base) break;
        const auto b = static_cast<unsigned long>(base);
        // This is checked before multiplying, so value * b + digit never wraps. On overflow the
        // largest value is returned, which stays newer than any installed version.
        if (value > (kMax - static_cast<unsigned long>(digit)) / b) return kMax;
        value = value * b + static_cast<unsigned long>(digit);
    }
    return value;
}

int InstalledAppVersion() {
    return AppVersionNumber(kAppVersion);
}

std::vector<UpdateTarget> UpdateTargetTable() {
    std::vector<UpdateTarget> rows;
    // Device rows get types 1 to 5 in catalogue order and the application row gets 0.
    int type = 1;
    for (const Model& m : kModels) {
        UpdateTarget t;
        // Firmware rows keep currentVersion 0 and the fixed text "V0100".
        t.versionFormat = 1;
        t.targetType = type++;
        t.appKey = m.appKey;
        t.modelCode = m.code;
        t.productName = m.product;
        t.label = m.label;
        t.versionText = "V0100";
        rows.push_back(t);
    }
    UpdateTarget app;
    app.versionFormat = 0;
    app.targetType = 0;
    app.currentVersion = InstalledAppVersion();
    app.appKey = kAppKey;
    app.modelCode = kApplicationModelCode;
    app.productName = kAppName;
    app.label = kApplicationRowLabel;
    // Version 103 gives "V0103".
    app.versionText = "V0" + std::to_string(app.currentVersion);
    rows.push_back(app);
    return rows;
}

std::string CurrentVersionText(const UpdateTarget& target) {
    char text[32];
    // Only the low 16 bits are shown: 0x10108 shows "V0108". A negative version is cast to
    // unsigned first.
    if (target.versionFormat != 0)
        std::snprintf(text, sizeof text, "V%04x", static_cast<unsigned>(target.currentVersion) & 0xffffu);
    else
        std::snprintf(text, sizeof text, "V%d", target.currentVersion);
    return text;
}

}  // namespace r88
