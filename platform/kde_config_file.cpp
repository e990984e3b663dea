/*
 * Edits single entries of a KDE-style configuration file line by line. GroupRange finds a group's
 * entry lines by its full "[a][b]" header, and KeyOf and ValueOf split "Key=Value" lines. Writing
 * replaces the first matching key, inserts a missing key at the group's end or appends a missing
 * group, then rewrites the file atomically; a missing file reads as no lines.
 */
#include "platform/kde_config_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/temp_files.h"

namespace r88 {
namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool IsHeader(const std::string& line) {
    const std::string t = Trimmed(line);
    return !t.empty() && t.front() == '[' && t.back() == ']';
}

// The key of a "Key=Value" line (without spaces around it), or nothing.
std::optional<std::string> KeyOf(const std::string& line) {
    const std::string t = Trimmed(line);
    // Comments and headers are never taken as keys, even when they contain '='.
    if (t.empty() || t.front() == '#' || t.front() == '[') return std::nullopt;
    const auto equals = t.find('=');
    if (equals == std::string::npos) return std::nullopt;
    // Keys compare exactly: "Key[de]=x" has the key "Key[de]" and never matches "Key".
    return Trimmed(t.substr(0, equals));
}

std::string ValueOf(const std::string& line) {
    return Trimmed(line.substr(line.find('=') + 1));
}

// The line index range [begin, end) of group's entries; begin == npos when absent.
std::pair<std::size_t, std::size_t> GroupRange(const std::vector<std::string>& lines,
                                               const std::string& header) {
    std::size_t begin = std::string::npos;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (!IsHeader(lines[n])) continue;
        // The range ends at the next header of any kind, so the entries of "[A]" stop before a
        // following "[A][B]".
        if (begin != std::string::npos) return {begin, n};
        // Only the first header equal to this one is found, because the scan returns at the next
        // header after it.
        if (Trimmed(lines[n]) == header) begin = n + 1;
    }
    return {begin, lines.size()};
}

}  // namespace

std::string KdeConfigGroupHeader(const KdeConfigGroup& group) {
    std::string header;
    for (const std::string& name : group) header += "[" + name + "]";
    return header;
}

std::optional<std::string> ReadKdeConfigEntry(const std::string& path, const KdeConfigGroup& group,
                                              const std::string& key) {
    const std::vector<std::string> lines = Lines(path);
    const auto [begin, end] = GroupRange(lines, KdeConfigGroupHeader(group));
    if (begin == std::string::npos) return std::nullopt;
    for (std::size_t n = begin; n < end; ++n)
        if (KeyOf(lines[n]) == key) return ValueOf(lines[n]);
    return std::nullopt;
}

bool WriteKdeConfigEntry(const std::string& path, const KdeConfigGroup& group, const std::string& key,
                         const std::string& value) {
    std::vector<std::string> lines = Lines(path);
    const std::string header = KdeConfigGroupHeader(group);
    const std::string entry = key + "=" + value;
    const auto [begin, end] = GroupRange(lines, header);
    if (begin == std::string::npos) {
        // Adds a blank line before the new group unless the file already ends in one.
        if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.emplace_back();
        lines.push_back(header);
        lines.push_back(entry);
    } else {
        bool replaced = false;
        for (std::size_t n = begin; n < end && !replaced; ++n) {
            if (KeyOf(lines[n]) != key) continue;
            lines[n] = entry;
            replaced = true;
        }
        if (!replaced) {
            // After the group's last entry, before the blank lines that separate it from the next.
            std::size_t at = end;
            while (at > begin && Trimmed(lines[at - 1]).empty()) --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        }
    }
    std::ostringstream text;
    for (const std::string& line : lines) text << line << '\n';
    std::error_code ignored;
    // Errors here are ignored; a folder that could not be made shows up as the write returning
    // false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return WriteFileAtomically(path, text.str());
}

}  // namespace r88
