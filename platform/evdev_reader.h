#pragma once
// Keyboards and mice of the whole desktop through the kernel's input event
// nodes (/dev/input/event*). Reading them needs no window system and takes
// nothing away from other applications: the nodes are read without a grab.
//
// EvdevReader turns the byte stream of one open node into key and mouse
// button events; EvdevLoop reads several nodes on a thread of its own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/hid_event.h"
#include "platform/key_scan_codes.h"

namespace r88 {

enum class InputEventKind : std::uint8_t {
    kKeyDown,
    kKeyRepeat,  // the kernel's auto-repeat of a held key
    kKeyUp,
    kButtonDown,
    kButtonUp,
    kEnded,  // the device went away or its fd closed; nothing follows from it
    kAdded,  // a device was added to those read; `source` is its index
};

enum class InputMouseButton : std::uint8_t { kNone, kLeft, kRight, kMiddle, kX1, kX2 };

struct InputDeviceEvent {
    InputEventKind kind = InputEventKind::kKeyDown;
    ScanCode scan;  // keys
    InputMouseButton button = InputMouseButton::kNone;
    // X-button number for kX1 (1, back) and kX2 (2, forward), otherwise 0.
    int xButton = 0;
    // Which of the loop's fds it came from (its index); 0 for a lone reader.
    std::size_t source = 0;
    // When it happened, in ms: the kernel's monotonic event time or the X
    // server's time; 0 when not known. Only differences are meaningful.
    std::uint32_t timeMs = 0;
    bool operator==(const InputDeviceEvent&) const = default;
};

// The kernel's record of the keys held down on an input event node.
bool KernelKeyState(int fd, std::vector<std::uint16_t>& down);

class EvdevReader {
public:
    // The keys and buttons held down on the device (input event codes); false
    // when the fd cannot tell.
    using KeyStateQuery = std::function<bool(int fd, std::vector<std::uint16_t>& down)>;

    // Takes ownership of `fd` (closed with the reader). A non-blocking fd
    // keeps ReadAvailable() from waiting. After lost events the key state
    // comes from `keyState`, and the changes it shows are reported.
    explicit EvdevReader(int fd, std::size_t source = 0, KeyStateQuery keyState = KernelKeyState);
    ~EvdevReader();
    EvdevReader(const EvdevReader&) = delete;
    EvdevReader& operator=(const EvdevReader&) = delete;

    int Fd() const { return fd_; }
    bool Ended() const { return ended_; }

    // One read() of the fd; appends the complete reports' events to `out`.
    // EOF or a read error other than EAGAIN/EINTR (ENODEV: the device left)
    // ends the reader and appends one kEnded event.
    void ReadAvailable(std::vector<InputDeviceEvent>& out);

    // Decodes bytes as they came from the fd; a record split between calls
    // is completed by the next one.
    void Feed(std::span<const std::uint8_t> bytes, std::vector<InputDeviceEvent>& out);

private:
    struct PendingEvent {
        std::uint16_t code;
        InputDeviceEvent event;
    };
    std::optional<InputDeviceEvent> MakeEvent(std::uint16_t code, std::int32_t value,
                                              std::uint32_t timeMs) const;
    void Deliver(std::uint16_t code, const InputDeviceEvent& event, std::vector<InputDeviceEvent>& out);
    void Resync(std::uint32_t timeMs, std::vector<InputDeviceEvent>& out);
    void Decode(std::uint16_t type, std::uint16_t code, std::int32_t value, std::uint32_t timeMs,
                std::vector<InputDeviceEvent>& out);
    void End(std::vector<InputDeviceEvent>& out);

    int fd_ = -1;
    std::size_t source_ = 0;
    bool ended_ = false;
    // The kernel lost events: everything up to the next report end is dropped.
    bool dropping_ = false;
    std::vector<std::uint8_t> partial_;  // the start of a split record
    std::vector<PendingEvent> pending_;  // the events of the report being read
    std::vector<std::uint16_t> down_;    // reported down and not yet up
    KeyStateQuery keyState_;
};

// Reads several nodes at once on a thread of its own, calling `onEvent` there
// for each event (kEnded once per node that goes away, kAdded once per node
// added by the watch). The thread sleeps in poll() between events and ends
// on Stop(), or when every node has ended and nothing is watched.
class EvdevLoop {
public:
    using Callback = std::function<void(const InputDeviceEvent&)>;
    using AddedDevices = std::function<std::vector<int>()>;

    // Takes ownership of `fds`; the event's source is the fd's index here.
    EvdevLoop(std::vector<int> fds, Callback onEvent);
    ~EvdevLoop();  // stops
    EvdevLoop(const EvdevLoop&) = delete;
    EvdevLoop& operator=(const EvdevLoop&) = delete;

    // Nodes added while it runs: when `watchFd` (the caller's, open while
    // the loop runs) becomes readable, `openAdded` is called on the loop's
    // thread and its fds are read from then on. Before Start.
    void Watch(int watchFd, AddedDevices openAdded);

    // False when the stop event or the thread could not be made.
    bool Start();
    // Wakes the thread and waits for it; no callback runs after it returns.
    // Must not be called from the callback.
    void Stop();

private:
    void Run();

    void Add(int fd);

    std::vector<std::unique_ptr<EvdevReader>> readers_;
    Callback onEvent_;
    int watchFd_ = -1;
    AddedDevices openAdded_;
    HidEvent stop_;
    std::thread thread_;
};

struct EvdevDeviceInfo {
    std::string path;
    bool keyboard = false;  // has letter keys
    bool mouse = false;     // has a left button
};

// The event nodes in `dir` that this user may read and that are keyboards or
// mice; empty when none is readable.
std::vector<EvdevDeviceInfo> ListReadableInputDevices(const std::string& dir = "/dev/input");

// What a node is when this user may read it and it is a keyboard or a mouse.
std::optional<EvdevDeviceInfo> ReadableInputDevice(const std::string& path);

// Opens a node for EvdevReader/EvdevLoop (read-only, non-blocking, event
// times on the monotonic clock); -1 on failure.
int OpenInputDevice(const std::string& path);

}  // namespace r88
