#pragma once
// The private X desktop the X11 tests run on (set up by their main), and a
// client of it that plays keys and buttons through XTEST as a keyboard and
// a mouse would, and owns a window of "another program". Kept free of the
// X headers, whose macros clash with Qt's names.
#include <memory>
#include <string>

namespace r88::test {

struct XDesktopState {
    std::string display;  // empty: no X server, the tests skip
    std::string why;
    bool windowManager = false;
};
XDesktopState& XDesktop();

// Until the window manager has announced itself on the root window.
bool WaitForWindowManager();

inline constexpr unsigned kKeycodeA = 38;
inline constexpr unsigned kKeycodeB = 56;
inline constexpr unsigned kKeycodeCapsLock = 66;

class CXTester {
public:
    CXTester();
    ~CXTester();
    CXTester(const CXTester&) = delete;
    CXTester& operator=(const CXTester&) = delete;

    bool Ok() const;
    void Key(unsigned keycode, bool down);
    void Tap(unsigned keycode);
    void Button(unsigned physical, bool down);
    void Click(unsigned physical);
    void MoveTo(int x, int y);
    // Swaps the primary and the secondary button, as a left-hander does.
    void SetLeftHanded(bool leftHanded);
    bool CapsLockOn();

    // Opens a window of this client at (x, y) and gives it the keyboard focus.
    bool OpenFocusedWindow(int x, int y);
    void FocusOwnWindow();
    // The key presses and releases that window got since the last call,
    // waiting a moment for those on their way.
    int KeyEventsOfOwnWindow();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace r88::test
