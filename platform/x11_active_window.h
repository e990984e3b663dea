#pragma once
// Which window has the focus on an X display, as the window manager
// announces it in the root window's _NET_ACTIVE_WINDOW property: a
// connection of its own that is told when the property changes (its
// descriptor becomes readable; nothing is polled), and the active window's
// class and process.
#include <cstdint>
#include <memory>
#include <string>

namespace r88 {

struct X11WindowIdentity {
    std::string instance;     // WM_CLASS's first string
    std::string windowClass;  // WM_CLASS's second string
    std::uint32_t pid = 0;    // _NET_WM_PID, 0 when not set
    bool none = true;         // no window is active
};

class CX11ActiveWindow {
public:
    // `display`: the X display's name (empty: $DISPLAY).
    explicit CX11ActiveWindow(std::string display = {});
    ~CX11ActiveWindow();
    CX11ActiveWindow(const CX11ActiveWindow&) = delete;
    CX11ActiveWindow& operator=(const CX11ActiveWindow&) = delete;

    // Connects and asks to be told of the root window's property changes;
    // false when the display cannot be opened.
    bool Open();
    // Readable when the server has sent something; -1 when not connected.
    int Descriptor() const;
    // Whether the connection still delivers (false once the server went away).
    bool Connected() const;
    // Reads what the server sent; true when the active window was announced
    // again since the last call.
    bool TakeChanges();
    // The active window now. A window that is gone or sets nothing reads
    // as what it has (empty names, pid 0).
    X11WindowIdentity Active();

private:
    struct Connection;
    std::string display_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace r88
