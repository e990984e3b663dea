/*
 * Reads a profile document named by a caller and decides whether it may be written to a device of
 * the given kind. The file is opened non-blocking, checked on its descriptor to be a regular file
 * within kMaxProfileDocumentBytes, read whole, and parsed with a nesting limit. The result stays
 * kNotAFile until the text is in hand and kRefused for any later check. It becomes kOk, with the
 * document moved in, only after the Device[0] section, the kind and, for a mouse, the option
 * numbers pass.
 */
#include "cli/profile_document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "device/device_tables.h"
#include "mouse/mouse_records.h"
#include "mouse/mouse_write_sequences.h"
#include "platform/json_file.h"
#include "profile/device_profile_list.h"
#include "profile/json_access.h"
#include "profile/profile_data.h"

namespace r88 {
namespace {

// The whole regular file behind `fd`, at most the limit; false otherwise.
bool ReadRegularFile(int fd, std::string& text) {
    struct stat st {};
    // fstat looks at the descriptor already opened, so the type and size checks apply to the very
    // file that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxProfileDocumentBytes) return false;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried; any other error fails the whole read.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read is still held to the limit.
        if (static_cast<long long>(text.size()) > kMaxProfileDocumentBytes) return false;
    }
}

Json::Value Parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    // Documents nested deeper than CJsonFile::kMaxDepth fail to parse.
    builder["stackLimit"] = static_cast<int>(CJsonFile::kMaxDepth);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // Any parse error yields a null value, which the caller refuses as not an object; the error
    // text is dropped.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return Json::Value();
    return value;
}

// A mouse document's section, read as the mouse page reads its profile.
class SectionOnly : public CMouseProfiledata {
public:
    // The section is placed where the mouse profile keeps it, so MouseSettingsFrom reads it the
    // same way the page does.
    explicit SectionOnly(const Json::Value& section) { SectionForWrite() = section; }
};

}  // namespace

ProfileDocumentRead ReadProfileDocumentFile(const std::string& path, int kind) {
    ProfileDocumentRead read;
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        read.problem = path + ": " + std::strerror(errno);
        return read;
    }
    std::string text;
    const bool whole = ReadRegularFile(fd, text);
    ::close(fd);
    if (!whole) {
        read.problem = path + ": not a file";
        return read;
    }
    // From here on every failure is a refusal of the content, not of the file.
    read.result = ProfileDocumentRead::kRefused;
    Json::Value document = Parse(text);
    if (!document.isObject()) {
        read.problem = path + ": not a JSON profile document; nothing written";
        return read;
    }
    const Json::Value& section = json::At(json::Get(document, "Device"), 0);
    if (!section.isObject()) {
        read.problem = path + ": no \"Device\"[0] section; nothing written";
        return read;
    }
    if (!ProfileDocumentFitsKind(kind, document)) {
        read.problem = path + ": a profile of another device kind; nothing written";
        return read;
    }
    if (kind == kDeviceMouse) {
        SectionOnly profile(section);
        const MouseSettingsValues values = MouseSettingsFrom(profile);
        // A polling option of 5 or a lift-off option of 2 names both values in the message.
        if (!MouseOptionsInTables(values)) {
            read.problem = path + ": polling-rate option " + std::to_string(values.pollingOption) +
                           " or lift-off option " + std::to_string(values.liftOffOption) +
                           " is not one of the mouse's (0..4, 0..1); nothing written";
            return read;
        }
    }
    read.result = ProfileDocumentRead::kOk;
    read.document = std::move(document);
    return read;
}

}  // namespace r88
