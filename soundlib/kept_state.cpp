/*
 * Keeps a fixed set of declared integer settings, each with a range and a default, in an ordered
 * map, and mirrors them to a small text file of "key=value" lines under a fixed first line.
 * Declare fills the map with defaults. Load then overlays the file through ReadSmallFile and
 * Parse, and falls back once to a former path when the card's own file is missing. Set and Get
 * work on memory only. The changed_ flag links Set to SaveIfChanged, which rewrites the whole file
 * atomically through Save.
 */
#include "soundlib/kept_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/temp_files.h"
#include "platform/trace.h"

namespace r88 {

namespace {

// Parse accepts a file only when its first line matches this exactly, and Save writes it back as
// the first line.
constexpr std::string_view kHeader = "# vantiro-r88 sound state 1";

// Closes the descriptor on every return path of ReadSmallFile, including the early refusals.
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Missing lets Load go on to the former path. Refused stops Load with the defaults; it covers any
// other open error, a non-regular file, a file too large, and one that grew while being read.
enum class ReadResult { Ok, Missing, Refused };

// The whole file when it is a regular file of at most `limit` bytes.
ReadResult ReadSmallFile(const std::string& path, std::size_t limit, std::string& text) {
    // Non-blocking, so that a FIFO in the file's place cannot hang the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Only ENOENT counts as missing; a denied permission or any other open failure is a refusal.
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Refused;
    const FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > limit) {
        return ReadResult::Refused;
    }
    // One byte more than the limit is allocated, so a file that grew past the limit after fstat is
    // caught when done reaches limit + 1.
    text.assign(limit + 1, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero means end of file, and an error other than EINTR ends the loop with what was read
        // so far.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Grown since fstat: not ours to trust.
    if (done > limit) return ReadResult::Refused;
    text.resize(done);
    return ReadResult::Ok;
}

}  // namespace

void SoundStateStore::Declare(std::string_view key, std::int32_t min, std::int32_t max,
                              std::int32_t fallback) {
    // Because of insert_or_assign, declaring a key again replaces its range and resets its value
    // to the new default.
    values_.insert_or_assign(std::string(key), Entry{min, max, fallback});
}

std::int32_t SoundStateStore::Get(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second.value;
}

bool SoundStateStore::InRange(std::string_view key, std::int32_t value) const {
    const auto it = values_.find(key);
    // An undeclared key is never in range, so Set and the card's checks reject it.
    return it != values_.end() && value >= it->second.min && value <= it->second.max;
}

void SoundStateStore::Load() {
    if (path_.empty()) return;
    std::string text;
    switch (ReadSmallFile(path_, kMaxFileBytes, text)) {
        case ReadResult::Ok:
            Parse(text, path_);
            return;
        case ReadResult::Refused:
            TraceF("sound state: %s is not a readable file of at most %zu bytes; defaults\n", path_.c_str(),
                   kMaxFileBytes);
            return;
        case ReadResult::Missing:
            break;
    }
    // Reached only when the card's own file is missing.
    if (formerPath_.empty()) return;
    switch (ReadSmallFile(formerPath_, kMaxFileBytes, text)) {
        case ReadResult::Ok:
            // Taken over once: from now on this unit's own file is read.
            if (Parse(text, formerPath_) && !Save()) changed_ = true;
            return;
        case ReadResult::Refused:
            TraceF("sound state: %s is not a readable file of at most %zu bytes; defaults\n",
                   formerPath_.c_str(), kMaxFileBytes);
            return;
        case ReadResult::Missing:
            return;
    }
}

bool SoundStateStore::Parse(std::string_view rest, const std::string& from) {
    const std::size_t firstEnd = rest.find('\n');
    // With no newline, firstEnd is npos and substr takes the whole text, so a file holding only
    // the header without its newline is accepted.
    if (rest.substr(0, firstEnd) != kHeader) {
        TraceF("sound state: %s lacks its first line; defaults\n", from.c_str());
        return false;
    }
    rest.remove_prefix(firstEnd == std::string_view::npos ? rest.size() : firstEnd + 1);
    int lineNumber = 1;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++lineNumber;
        // Blank lines are skipped without a trace.
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        const auto it = eq == std::string_view::npos ? values_.end() : values_.find(line.substr(0, eq));
        std::int32_t value = 0;
        bool good = false;
        if (it != values_.end()) {
            const std::string_view number = line.substr(eq + 1);
            const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
            // The whole text after '=' must be the number. With range 0..10, "EQ_Slider1=7" sets
            // 7, while "=7x", "=", "=12" or a leading "+" are ignored. A key given twice keeps its
            // last good value.
            good = ec == std::errc() && ptr == number.data() + number.size() && value >= it->second.min &&
                   value <= it->second.max;
        }
        if (!good) {
            TraceF("sound state: %s line %d ignored\n", from.c_str(), lineNumber);
            continue;
        }
        it->second.value = value;
    }
    return true;
}

bool SoundStateStore::Set(std::string_view key, std::int32_t value) {
    const auto it = values_.find(key);
    if (it == values_.end() || value < it->second.min || value > it->second.max) return false;
    // An unchanged value returns true without setting changed_, so no needless write follows.
    if (it->second.value == value) return true;
    it->second.value = value;
    changed_ = true;
    return true;
}

bool SoundStateStore::SaveIfChanged() {
    if (!changed_) return true;
    if (Save()) {
        // Cleared only on success, so a failed write is retried by the next call.
        changed_ = false;
        return true;
    }
    TraceF("sound state: cannot write %s; the values stay in memory\n", path_.c_str());
    return false;
}

bool SoundStateStore::Save() const {
    // A memory-only store counts every save as done.
    if (path_.empty()) return true;
    std::string text(kHeader);
    text += '\n';
    // The map is ordered by key, so the file lists keys sorted and the same values always give the
    // same text.
    for (const auto& [key, entry] : values_) {
        text += key;
        text += '=';
        text += std::to_string(entry.value);
        text += '\n';
    }

    const std::filesystem::path target(path_);
    std::error_code ec;
    // This failure is not checked here; WriteFileAtomically's result reports whether the file got
    // written.
    std::filesystem::create_directories(target.parent_path(), ec);
    AtomicWriteOptions options;
    options.newMode = 0600;
    return WriteFileAtomically(path_, text, options);
}

}  // namespace r88
