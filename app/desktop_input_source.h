#pragma once
// The key and mouse-button events of every keyboard and mouse of the
// desktop, for the input hook. On X11 they come from the X server (see
// CX11DesktopInput); elsewhere the real source reads the kernel's input
// event nodes where this user may read them, and nothing is grabbed there,
// so other applications still get every event.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/evdev_reader.h"
#include "platform/input_device_folder.h"

namespace r88 {

// Which kinds of input a running source reads from the whole desktop.
struct DesktopReach {
    bool keys = false;
    bool buttons = false;
    // Keys read there still reach the other programs (they are not taken).
    bool keysReachOthers = false;
    bool operator==(const DesktopReach&) const = default;
};

class IDesktopInputSource {
public:
    using Callback = std::function<void(const InputDeviceEvent&)>;

    virtual ~IDesktopInputSource() = default;
    // Whether Start could deliver events now (some device is readable).
    virtual bool Available() = 0;
    // Begins delivering events to `onEvent` on the thread that calls Start
    // (a thread with an event loop; the same one every time); false when the
    // desktop's input cannot be read, and then nothing arrives. Replaces a
    // running delivery. kEnded and kAdded events say that Reach() changed.
    virtual bool Start(Callback onEvent) = 0;
    // Ends the delivery: no callback runs after it returns, not even for an
    // event read before. Must be called on the thread that called Start.
    virtual void Stop() = 0;
    // What the running delivery reads; a source that cannot tell reads all.
    virtual DesktopReach Reach() const { return {true, true, true}; }
    // Whether the source can keep keys from the other programs: then the
    // next Start takes them on `window` (a native window handle) while
    // `swallowKeys`, even for a capture that sends nothing.
    virtual bool CanSwallowKeys() const { return false; }
    virtual void SetKeyGrab(std::uintptr_t window, bool swallowKeys) {
        (void)window;
        (void)swallowKeys;
    }
};

// Hands what a reading thread produces to the thread that began the
// delivery, through that thread's event loop; once End() returns, events
// still on their way go nowhere.
class CEventHandOver {
public:
    using Callback = IDesktopInputSource::Callback;

    // Called on the receiving thread (the same one every time). The
    // returned function may be called on any thread.
    Callback Begin(Callback onEvent);
    void End() { onEvent_.reset(); }

private:
    std::shared_ptr<Callback> onEvent_;
    std::unique_ptr<QObject> context_;
};

// Reads the input event nodes on a thread of its own, and nodes added while
// it runs.
class CEvdevDesktopInput : public IDesktopInputSource {
public:
    // The open, non-blocking fds of the devices to read (handed over), or
    // none when no device can be read; each counts as keyboard and mouse.
    using DeviceOpener = std::function<std::vector<int>()>;

    // Reads the keyboards and mice in /dev/input.
    CEvdevDesktopInput();
    explicit CEvdevDesktopInput(std::unique_ptr<IInputDeviceFolder> folder);
    explicit CEvdevDesktopInput(DeviceOpener openDevices);
    ~CEvdevDesktopInput() override;
    CEvdevDesktopInput(const CEvdevDesktopInput&) = delete;
    CEvdevDesktopInput& operator=(const CEvdevDesktopInput&) = delete;

    bool Available() override;
    bool Start(Callback onEvent) override;
    void Stop() override;
    DesktopReach Reach() const override;
    bool Running() const { return loop_ != nullptr; }

private:
    struct Source {
        std::string path;
        bool keyboard = false;
        bool mouse = false;
        bool ended = false;
    };
    std::vector<int> Record(std::vector<OpenedInputDevice> devices);

    std::unique_ptr<IInputDeviceFolder> folder_;
    std::unique_ptr<EvdevLoop> loop_;
    CEventHandOver handOver_;
    mutable std::mutex mutex_;
    std::vector<Source> sources_;  // by the loop's source index
};

}  // namespace r88
