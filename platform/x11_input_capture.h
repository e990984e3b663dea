#pragma once
// Keys and mouse buttons of the whole X display as the desktop gets them,
// without privileges: the input extension's raw events on the root window,
// read over a connection of its own on a thread of its own. Raw events come
// after the input driver (a touchpad tap is a button press) but before the
// pointer's button map, which is applied here, so a left-hander's primary
// button is the left button. Each event carries the server's time stamp.
//
// With a grab window the keyboard is grabbed on it for as long as the
// capture runs: keys then reach no other program and no window manager
// shortcut. The server keeps the lock keys' state itself, so Caps Lock, Num
// Lock and Scroll Lock still toggle. The pointer is never grabbed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/evdev_reader.h"
#include "platform/hid_event.h"

namespace r88 {

// A raw button number through the pointer's button map: `map` holds the
// logical button of physical button i + 1 at index i (0: disabled).
unsigned LogicalButton(unsigned physical, const unsigned char* map, int mapLength);

// The key or button event of a logical X button number; kNone for the wheel
// and buttons the macros have no use for.
InputMouseButton InputButtonOfX11(unsigned logical);

class CX11InputCapture {
public:
    using Callback = std::function<void(const InputDeviceEvent&)>;

    // `display`: the X display's name (empty: $DISPLAY). `grabWindow`: the
    // window that takes the keyboard while running (0: nothing is grabbed).
    CX11InputCapture(std::string display, std::uintptr_t grabWindow, Callback onEvent);
    ~CX11InputCapture();  // stops
    CX11InputCapture(const CX11InputCapture&) = delete;
    CX11InputCapture& operator=(const CX11InputCapture&) = delete;

    // Connects and starts the reading thread; false when the display cannot
    // be opened or has no input extension 2.1 (raw events during grabs).
    bool Start();
    // Ends the thread and the connection (and so the grab); no callback
    // runs after it returns. Must not be called from the callback.
    void Stop();

    // Whether the keyboard is grabbed now. A grab another program holds is
    // retried until it is released.
    bool KeyboardGrabbed() const { return grabbed_.load(); }
    // Whether the connection still delivers (false once the server went away).
    bool Connected() const { return connected_.load(); }

    // Whether a connection to `display` with the needed extension can be made.
    static bool Available(const std::string& display);

private:
    struct Connection;
    void Run();

    std::string display_;
    std::uintptr_t grabWindow_ = 0;
    Callback onEvent_;
    std::unique_ptr<Connection> connection_;
    HidEvent stop_;
    std::thread thread_;
    std::atomic<bool> grabbed_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> lockedByXlib_{false};  // the broken connection's lock is still held
};

}  // namespace r88
