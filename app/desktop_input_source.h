#pragma once
// The key and mouse-button events of every keyboard and mouse of the
// desktop, for the input hook. The real source reads the kernel's input
// event nodes where this user may read them; nothing is grabbed, so other
// applications still get every event.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "platform/evdev_reader.h"

namespace r88 {

class IDesktopInputSource {
public:
    using Callback = std::function<void(const InputDeviceEvent&)>;

    virtual ~IDesktopInputSource() = default;
    // Whether Start could deliver events now (some device is readable).
    virtual bool Available() = 0;
    // Begins delivering events to `onEvent` on the thread that calls Start
    // (a thread with an event loop; the same one every time); false when the
    // desktop's input cannot be read, and then nothing arrives. Replaces a
    // running delivery.
    virtual bool Start(Callback onEvent) = 0;
    // Ends the delivery: no callback runs after it returns, not even for an
    // event read before. Must be called on the thread that called Start.
    virtual void Stop() = 0;
};

// Reads the input event nodes on a thread of its own and hands each event to
// the thread that started it through that thread's event loop.
class CEvdevDesktopInput : public IDesktopInputSource {
public:
    // The open, non-blocking fds of the devices to read (handed over), or
    // none when no device can be read.
    using DeviceOpener = std::function<std::vector<int>()>;

    // Reads the keyboards and mice in /dev/input.
    CEvdevDesktopInput();
    explicit CEvdevDesktopInput(DeviceOpener openDevices);
    ~CEvdevDesktopInput() override;
    CEvdevDesktopInput(const CEvdevDesktopInput&) = delete;
    CEvdevDesktopInput& operator=(const CEvdevDesktopInput&) = delete;

    bool Available() override;
    bool Start(Callback onEvent) override;
    void Stop() override;
    bool Running() const { return loop_ != nullptr; }

private:
    DeviceOpener openDevices_;
    std::unique_ptr<EvdevLoop> loop_;
    // Receives the events on the starting thread. The reading thread holds
    // it weakly: once Stop drops it, events still on their way go nowhere.
    std::shared_ptr<Callback> onEvent_;
    std::unique_ptr<QObject> context_;
};

// The open fds of the readable keyboards and mice in `dir`.
std::vector<int> OpenDesktopInputDevices(const std::string& dir = "/dev/input");

}  // namespace r88
