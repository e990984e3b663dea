#pragma once
// A profile document named by a caller (r88ctl's FILE, a session-bus
// caller's path): read only from a regular file of at most 8 MiB, checked
// on the opened descriptor (a FIFO, a device or a folder is never read), and
// refused unless it is a JSON profile document of the device's kind whose
// mouse options are in the mouse's tables.
#include <json/json.h>

#include <string>

namespace r88 {

inline constexpr long long kMaxProfileDocumentBytes = 8ll * 1024 * 1024;

struct ProfileDocumentRead {
    enum Result { kOk, kNotAFile, kRefused };
    Result result = kNotAFile;
    Json::Value document;  // kOk: the parsed document
    // Why not, as a sentence after "r88ctl: " ("FILE: not a file").
    std::string problem;
};

// `kind`: the device kind (1 keyboard, 2 mouse, 3 mouse pad, 7 headset).
ProfileDocumentRead ReadProfileDocumentFile(const std::string& path, int kind);

}  // namespace r88
