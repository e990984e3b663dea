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

namespace r88 {

namespace {

constexpr std::string_view kHeader = "# vantiro-r88 sound state 1";

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole file when it is a regular file of at most `limit` bytes, else "".
std::string ReadSmallFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that a FIFO in the file's place cannot hang the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    const FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > limit) {
        return {};
    }
    std::string text(limit + 1, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Grown since fstat: not ours to trust.
    if (done > limit) return {};
    text.resize(done);
    return text;
}

}  // namespace

void SoundStateStore::Declare(std::string_view key, std::int32_t min, std::int32_t max,
                              std::int32_t fallback) {
    values_.insert_or_assign(std::string(key), Entry{min, max, fallback});
}

std::int32_t SoundStateStore::Get(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second.value;
}

bool SoundStateStore::InRange(std::string_view key, std::int32_t value) const {
    const auto it = values_.find(key);
    return it != values_.end() && value >= it->second.min && value <= it->second.max;
}

void SoundStateStore::Load() {
    if (path_.empty()) return;
    const std::string text = ReadSmallFile(path_, kMaxFileBytes);
    std::string_view rest = text;
    const std::size_t firstEnd = rest.find('\n');
    if (rest.substr(0, firstEnd) != kHeader) return;
    rest.remove_prefix(firstEnd == std::string_view::npos ? rest.size() : firstEnd + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const auto it = values_.find(line.substr(0, eq));
        if (it == values_.end()) continue;
        const std::string_view number = line.substr(eq + 1);
        std::int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec != std::errc() || ptr != number.data() + number.size()) continue;
        if (value < it->second.min || value > it->second.max) continue;
        it->second.value = value;
    }
}

bool SoundStateStore::Set(std::string_view key, std::int32_t value) {
    const auto it = values_.find(key);
    if (it == values_.end() || value < it->second.min || value > it->second.max) return false;
    if (it->second.value == value) return true;
    it->second.value = value;
    Save();
    return true;
}

bool SoundStateStore::Save() const {
    if (path_.empty()) return true;
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, entry] : values_) {
        text += key;
        text += '=';
        text += std::to_string(entry.value);
        text += '\n';
    }

    const std::filesystem::path target(path_);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    AtomicWriteOptions options;
    options.newMode = 0600;
    return WriteFileAtomically(path_, text, options);
}

}  // namespace r88
