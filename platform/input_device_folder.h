#pragma once
// The keyboards and mice of a folder of input event nodes (/dev/input) that
// this user may read, and the ones that appear there later: a receiver
// plugged in again, a resume, a device given to the user's session.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace r88 {

struct OpenedInputDevice {
    int fd = -1;  // read-only, non-blocking; handed over to the caller
    std::string path;
    bool keyboard = false;
    bool mouse = false;
};

class IInputDeviceFolder {
public:
    virtual ~IInputDeviceFolder() = default;
    // Every readable keyboard and mouse there now, opened.
    virtual std::vector<OpenedInputDevice> OpenAll() = 0;
    // An fd that becomes readable when devices may have been added; -1 when
    // additions cannot be watched. Open until StopWatching.
    virtual int StartWatching() = 0;
    virtual void StopWatching() = 0;
    // Once the watch fd is readable: the readable keyboards and mice that
    // were not open yet, opened.
    virtual std::vector<OpenedInputDevice> OpenAdded() = 0;
    // A device handed out here has ended: its node may come back.
    virtual void Closed(const std::string& path) = 0;
};

// A folder of event nodes, watched through inotify. A node the device
// manager creates is often readable only once its permissions are set, so
// attribute changes count as additions too.
class CInputDeviceFolder : public IInputDeviceFolder {
public:
    explicit CInputDeviceFolder(std::string dir = "/dev/input");
    ~CInputDeviceFolder() override;
    CInputDeviceFolder(const CInputDeviceFolder&) = delete;
    CInputDeviceFolder& operator=(const CInputDeviceFolder&) = delete;

    std::vector<OpenedInputDevice> OpenAll() override;
    int StartWatching() override;
    void StopWatching() override;
    std::vector<OpenedInputDevice> OpenAdded() override;
    void Closed(const std::string& path) override;

private:
    std::optional<OpenedInputDevice> Open(const std::string& path);

    std::string dir_;
    int watch_ = -1;
    std::set<std::string> open_;  // paths handed out and not yet closed
};

}  // namespace r88
