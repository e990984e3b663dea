#include "tests/x11/x_tester.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace r88::test {

XDesktopState& XDesktop() {
    static XDesktopState state;
    return state;
}

bool WaitForWindowManager() {
    Display* d = XOpenDisplay(XDesktop().display.c_str());
    if (d == nullptr) return false;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    bool found = false;
    for (int i = 0; i < 100 && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success &&
            count == 1)
            found = true;
        if (data != nullptr) XFree(data);
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(d);
    return found;
}

struct CXTester::Impl {
    Display* display = nullptr;
    Window window = 0;
    bool xtest = false;
};

CXTester::CXTester() : impl_(std::make_unique<Impl>()) {
    impl_->display = XOpenDisplay(XDesktop().display.c_str());
    if (impl_->display == nullptr) return;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    impl_->xtest = XTestQueryExtension(impl_->display, &event, &error, &major, &minor) != 0;
}

CXTester::~CXTester() {
    if (impl_->display == nullptr) return;
    SetLeftHanded(false);
    if (impl_->window != 0) XDestroyWindow(impl_->display, impl_->window);
    XCloseDisplay(impl_->display);
}

bool CXTester::Ok() const {
    return impl_->display != nullptr && impl_->xtest;
}

void CXTester::Key(unsigned keycode, bool down) {
    XTestFakeKeyEvent(impl_->display, keycode, down ? True : False, CurrentTime);
    XSync(impl_->display, False);
}

void CXTester::Tap(unsigned keycode) {
    Key(keycode, true);
    Key(keycode, false);
}

void CXTester::Button(unsigned physical, bool down) {
    XTestFakeButtonEvent(impl_->display, physical, down ? True : False, CurrentTime);
    XSync(impl_->display, False);
}

void CXTester::Click(unsigned physical) {
    Button(physical, true);
    Button(physical, false);
}

void CXTester::MoveTo(int x, int y) {
    XTestFakeMotionEvent(impl_->display, -1, x, y, CurrentTime);
    XSync(impl_->display, False);
}

void CXTester::SetLeftHanded(bool leftHanded) {
    unsigned char map[64];
    const int length = XGetPointerMapping(impl_->display, map, sizeof map);
    if (length < 3) return;
    map[0] = leftHanded ? 3 : 1;
    map[2] = leftHanded ? 1 : 3;
    // Refused (MappingBusy) while a button is held; the tests hold none.
    XSetPointerMapping(impl_->display, map, length);
    XSync(impl_->display, False);
}

bool CXTester::CapsLockOn() {
    XkbStateRec state{};
    XkbGetState(impl_->display, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
}

bool CXTester::OpenFocusedWindow(int x, int y) {
    Display* d = impl_->display;
    impl_->window = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, 120, 80, 0, 0, 0);
    XSelectInput(d, impl_->window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(d, impl_->window);
    XEvent e;
    for (;;) {
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.window == impl_->window) break;
    }
    FocusOwnWindow();
    return true;
}

void CXTester::FocusOwnWindow() {
    XSetInputFocus(impl_->display, impl_->window, RevertToParent, CurrentTime);
    XSync(impl_->display, False);
}

int CXTester::KeyEventsOfOwnWindow() {
    // The server hands played input out in its next pass: a while, not a sync.
    int count = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        XSync(impl_->display, False);
        XEvent e;
        while (XCheckWindowEvent(impl_->display, impl_->window, KeyPressMask | KeyReleaseMask, &e)) ++count;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return count;
}

}  // namespace r88::test
