// The update service's answer, read for the application and for a firmware
// (the version is decimal for one and hexadecimal for the other).
#include <string>

#include "fuzz/fuzz_targets.h"
#include "update/update_query.h"

namespace r88::fuzz {

void FuzzUpdateResponse(const std::uint8_t* data, std::size_t size) {
    // The client hands over a zero-terminated buffer of at most this size.
    const std::string text(reinterpret_cast<const char*>(data),
                           std::min(size, kUpdateResponseBufferSize - 1));
    for (const int format : {0, 1}) {
        UpdateTarget target;
        target.versionFormat = format;
        target.currentVersion = 0x0105;
        (void)ReadUpdateAnswer(text.c_str(), target, UpdateInfo{});
    }
}

}  // namespace r88::fuzz
