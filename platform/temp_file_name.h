#pragma once
// The name every temporary file of ours has while it is being written, beside
// the file it will replace:
//
//     .<target name>.r88tmp.<pid of the writer>.<six letters or digits>
//
// The marker and the writer's process id let a start-up sweep tell our
// leftovers from anyone else's files, and a file still being written by a
// live process from one whose writer was killed. Header only: the sound
// library, which is built apart from the core, names its files the same way.
#include <cstdint>
#include <string>
#include <string_view>

namespace r88 {

inline constexpr std::string_view kTempFileMarker = ".r88tmp.";
inline constexpr std::size_t kTempFileUniqueLength = 6;

// ".<targetName>.r88tmp.<pid>." ; the caller appends kTempFileUniqueLength
// letters or digits.
inline std::string TempFilePrefix(std::string_view targetName, long pid) {
    std::string prefix(".");
    prefix += targetName;
    prefix += kTempFileMarker;
    prefix += std::to_string(pid);
    prefix += '.';
    return prefix;
}

struct TempFileNameParts {
    std::string_view target;
    long pid = 0;
};

// Whether `name` (a bare file name) is one of our temporary files; its target
// name and writer go to `parts`.
inline bool ParseTempFileName(std::string_view name, TempFileNameParts* parts = nullptr) {
    if (name.size() <= kTempFileUniqueLength + 1 || name.front() != '.' ||
        name[name.size() - kTempFileUniqueLength - 1] != '.')
        return false;
    const std::string_view unique = name.substr(name.size() - kTempFileUniqueLength);
    for (char c : unique)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    // ".<target>.r88tmp.<pid>" is what is left before ".<unique>".
    const std::string_view head = name.substr(0, name.size() - kTempFileUniqueLength - 1);
    const std::size_t marker = head.rfind(kTempFileMarker);
    if (marker == std::string_view::npos || marker < 2) return false;
    const std::string_view digits = head.substr(marker + kTempFileMarker.size());
    if (digits.empty() || digits.size() > 9 || digits.front() == '0') return false;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        pid = pid * 10 + (c - '0');
    }
    if (parts != nullptr) {
        parts->target = head.substr(1, marker - 1);
        parts->pid = pid;
    }
    return true;
}

}  // namespace r88
