/*
 * Reads and writes the application's JSON documents and builds the folders they live in. ReadText
 * limits what is read (a regular file, under the size cap, read whole, cut at the first zero
 * byte), and ReadJson parses that text with a depth limit, turning every failure into a null
 * value. WriteJson styles the value and passes it to WriteFileAtomically together with the test
 * hook current at that moment. The hook lives in a static guarded by its own mutex. MakeTimeId
 * keeps a process-wide last millisecond so that identifiers strictly increase.
 */
#include "platform/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>

#include "platform/app_identity.h"
#include "platform/paths.h"
#include "platform/temp_files.h"
#include "platform/trace.h"

namespace r88 {
namespace {

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}

CJsonFile::WriteStepHook& Hook() {
    static CJsonFile::WriteStepHook hook;
    return hook;
}

// Closes a file descriptor when it goes out of scope.
struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

}  // namespace

std::string CJsonFile::MakeTimeId() const {
    // These are static, so uniqueness holds across every CJsonFile object in the process, not per
    // object.
    static std::mutex mutex;
    static std::int64_t lastMs = 0;
    std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    {
        std::lock_guard lock(mutex);
        // Example: two calls in millisecond 1000 give 1000 and 1001; if the clock then steps back
        // to 900, the next call gives 1002.
        if (ms <= lastMs) ms = lastMs + 1;
        lastMs = ms;
    }
    // Seconds and milliseconds both come from the adjusted ms, so a bump from ...999 to ...000
    // shows as the next second.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms % 1000));
    return buffer;
}

std::string CJsonFile::ReadText(const std::string& path) const {
    // Non-blocking open so that a FIFO named like a profile cannot hang us.
    errno = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    TraceF("readjsonFile 错误吗：：%d\n", fd < 0 ? errno : 0);
    if (fd < 0) return {};
    // Closes the fd on every return below, the early ones included.
    const FdCloser closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        TraceF("%s: not a regular file\n", path.c_str());
        return {};
    }
    // Checked before allocating, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileSize) {
        TraceF("%s: %lld bytes, larger than %zu, not read\n", path.c_str(),
               static_cast<long long>(st.st_size), kMaxFileSize);
        return {};
    }
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    std::string text(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, text.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // A file that shrank during reading, or a read error, yields "" rather than partial text.
    if (done != size) return {};
    // Text after an embedded zero byte is not part of the document.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

std::string CJsonFile::StyledText(const Json::Value& value) {
    Json::StyledWriter writer;
    return writer.write(value) + "\n";
}

int CJsonFile::WriteJson(const std::string& path, const Json::Value& value) const {
    WriteStepHook hook;
    {
        std::lock_guard lock(HookMutex());
        // The hook is copied under the lock, so the write runs it without holding the mutex and a
        // concurrent SetWriteStepHook cannot swap it midway.
        hook = Hook();
    }
    errno = 0;
    if (!WriteFileAtomically(path, StyledText(value), {.beforeRename = hook})) {
        TraceF("wirtejsonFile 错误吗：：%d\n", errno);
        return 1;
    }
    TraceF("wirtejsonFile 错误吗：：%d\n", 0);
    return 0;
}

Json::Value CJsonFile::ReadJson(const std::string& path) const {
    const std::string text = ReadText(path);
    // Covers both unreadable and empty files; each ends as a null value.
    if (text.empty()) {
        Trace(path + "\n");
        return Json::Value();
    }
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    builder["stackLimit"] = kMaxDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            TraceF("%s: not a JSON document: %s", path.c_str(), errors.c_str());
            return Json::Value();
        }
    } catch (const std::exception& e) {
        // The reader throws when the nesting is deeper than kMaxDepth.
        TraceF("%s: not read: %s\n", path.c_str(), e.what());
        return Json::Value();
    }
    return root;
}

CJsonFile::WriteStepHook CJsonFile::SetWriteStepHook(WriteStepHook hook) {
    std::lock_guard lock(HookMutex());
    // The previous hook is returned so that the caller can put it back.
    WriteStepHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

std::string AppDataFolder() {
    std::string folder = UserDataRoot();
    MakeFolders(folder);
    return folder;
}

std::string DeviceDataFolder(const std::string& deviceFolderName) {
    // A name that is not plain is refused before any folder is made.
    if (!IsPlainFileName(deviceFolderName)) return {};
    std::string folder = AppDataFolder() + deviceFolderName + "/";
    MakeFolders(folder);
    return folder;
}

std::string DefaultDataFolder() {
    std::string folder = ProgramFolder() + "DefaultData/";
    MakeFolders(folder);
    return folder;
}

std::string DefaultDocumentPath(const std::string& deviceFolderName) {
    return DefaultDataFolder() + deviceFolderName + ".Json";
}

std::string UpdateDownloadFolder() {
    std::string folder = TempFolder() + "UpdateData/";
    MakeFolders(folder);
    return folder;
}

}  // namespace r88
