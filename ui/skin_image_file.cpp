/*
 * Reads and writes the [SKINIMAGE] record of main.ini. ReadSkinIni refuses anything but a regular
 * file of at most 64 KiB and passes the text to ParseSkinIni, a small line parser. WriteSkinIni
 * builds the whole file with SkinIniText and replaces it through WriteFileAtomically, so other
 * sections of an existing file are not kept.
 */
#include "ui/skin_image_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/json_file.h"
#include "platform/temp_files.h"

namespace r88::ui {

namespace {
constexpr std::size_t kMaxIniBytes = 64 * 1024;
constexpr std::string_view kSection = "[SKINIMAGE]";
constexpr std::string_view kSpaces = " \t\r\v\f";

std::string_view Trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    // For "  a b \t" the result is "a b": everything from the first to the last non-blank
    // character.
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // ASCII-only case folding with no locale, so "flags" matches "FLAGS" while bytes above 127
        // must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool OneLine(const std::string& value) {
    return value.find_first_of("\r\n") == std::string::npos;
}
}  // namespace

std::string SkinIniPath() {
    return AppDataFolder() + "main.ini";
}

std::optional<SkinImageRecord> ParseSkinIni(std::string_view text) {
    bool inSection = false;
    bool found = false;
    SkinImageRecord record;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // The last line may lack a newline, and the '\r' of CRLF text is stripped by Trimmed.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.starts_with('[')) {
            // A header with another name ends the section. A repeated [SKINIMAGE] resumes it, and
            // later keys overwrite earlier ones.
            inSection = SameWord(line, kSection);
            found = found || inSection;
            continue;
        }
        const std::size_t eq = line.find('=');
        // Lines before any section header, and lines without '=', are skipped.
        if (!inSection || eq == std::string_view::npos) continue;
        const std::string_view key = Trimmed(line.substr(0, eq));
        const std::string_view value = Trimmed(line.substr(eq + 1));
        if (SameWord(key, "FLAGS"))
            record.flags = value;
        else if (SameWord(key, "IMAGE"))
            record.image = value;
    }
    if (!found) return std::nullopt;
    return record;
}

std::optional<std::string> SkinIniText(const SkinImageRecord& record) {
    // A line break inside a value would be read back by a later parse as another key or section.
    if (!OneLine(record.flags) || !OneLine(record.image)) return std::nullopt;
    return std::string(kSection) + "\nFLAGS=" + record.flags + "\nIMAGE=" + record.image + "\n";
}

std::optional<SkinImageRecord> ReadSkinIni(const std::string& path) {
    // Only a regular file: a FIFO named like it must not hang the start.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    // One byte over the limit is read, so an oversized file is told apart from one of exactly 64
    // KiB.
    text.resize(kMaxIniBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto size = static_cast<std::size_t>(in.gcount());
    if (size > kMaxIniBytes) return std::nullopt;
    text.resize(size);
    return ParseSkinIni(text);
}

bool WriteSkinIni(const std::string& path, const SkinImageRecord& record) {
    const std::optional<std::string> text = SkinIniText(record);
    return text && WriteFileAtomically(path, *text);
}

}  // namespace r88::ui
