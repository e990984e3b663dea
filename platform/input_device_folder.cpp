/*
 * Opens the readable keyboard and mouse event nodes of one folder, both those present now and,
 * through a non-blocking inotify watch, those that appear later. OpenAll and OpenAdded both go
 * through Open, which skips paths in open_, probes the node, opens it and records the path, so a
 * node is handed out once until Closed forgets it. OpenAdded returns nothing unless StartWatching
 * succeeded, and the destructor closes the watch.
 */
#include "platform/input_device_folder.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/evdev_reader.h"

namespace r88 {

CInputDeviceFolder::CInputDeviceFolder(std::string dir) : dir_(std::move(dir)) {}

CInputDeviceFolder::~CInputDeviceFolder() {
    StopWatching();
}

std::optional<OpenedInputDevice> CInputDeviceFolder::Open(const std::string& path) {
    if (open_.count(path) != 0) return std::nullopt;
    const std::optional<EvdevDeviceInfo> info = ReadableInputDevice(path);
    if (!info) return std::nullopt;
    const int fd = OpenInputDevice(path);
    if (fd < 0) return std::nullopt;
    open_.insert(path);
    return OpenedInputDevice{fd, path, info->keyboard, info->mouse};
}

std::vector<OpenedInputDevice> CInputDeviceFolder::OpenAll() {
    std::vector<OpenedInputDevice> opened;
    for (const EvdevDeviceInfo& device : ListReadableInputDevices(dir_))
        if (std::optional<OpenedInputDevice> d = Open(device.path)) opened.push_back(std::move(*d));
    return opened;
}

int CInputDeviceFolder::StartWatching() {
    if (watch_ >= 0) return watch_;
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0) return -1;
    // If the folder cannot be watched, the inotify fd is closed again and -1 is returned.
    if (::inotify_add_watch(watch_, dir_.c_str(), IN_CREATE | IN_ATTRIB | IN_MOVED_TO) < 0) StopWatching();
    return watch_;
}

void CInputDeviceFolder::StopWatching() {
    if (watch_ >= 0) ::close(watch_);
    watch_ = -1;
}

std::vector<OpenedInputDevice> CInputDeviceFolder::OpenAdded() {
    std::vector<OpenedInputDevice> opened;
    if (watch_ < 0) return opened;
    alignas(inotify_event) std::array<char, 4096> buffer;
    for (;;) {
        // Reads until the non-blocking fd has no more events (n < 0), so every event already
        // queued is taken now.
        const ssize_t n = ::read(watch_, buffer.data(), buffer.size());
        if (n <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof(inotify_event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            // Skips a record with no name or whose name runs past the bytes read, and opens only
            // names beginning with "event".
            if (event.len == 0 || at > n || std::strncmp(name, "event", 5) != 0) continue;
            if (std::optional<OpenedInputDevice> d = Open(dir_ + "/" + std::string(name)))
                opened.push_back(std::move(*d));
        }
    }
    return opened;
}

void CInputDeviceFolder::Closed(const std::string& path) {
    open_.erase(path);
}

}  // namespace r88
