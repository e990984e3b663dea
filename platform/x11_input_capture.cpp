#include "platform/x11_input_capture.h"

#include <poll.h>

#include <array>
#include <bitset>
#include <cerrno>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/trace.h"

// Last: the internal header defines macros of its own.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/XInput2.h>
#undef min
#undef max

namespace r88 {

namespace {

// While the keyboard is wanted but held by another program.
constexpr int kGrabRetryMs = 100;

constexpr std::array<InputMouseButton, 10> kLogicalButtons{
    InputMouseButton::kNone,   InputMouseButton::kLeft, InputMouseButton::kMiddle,
    InputMouseButton::kRight,  InputMouseButton::kNone, InputMouseButton::kNone,  // the wheel
    InputMouseButton::kNone,   InputMouseButton::kNone,                           // horizontal wheel
    InputMouseButton::kX1,     InputMouseButton::kX2,
};

// Protocol errors of this connection are reported and ignored: Xlib's
// process-wide handler would end the program.
int IgnoreError(Display*, xError* error, XExtCodes*, int*) {
    TraceF("X input capture: request %u failed with error %u\n", static_cast<unsigned>(error->majorCode),
           static_cast<unsigned>(error->errorCode));
    return 1;
}

// Xlib's handler of a broken connection is process-wide, and the one it
// starts with ends the program. Ours lets the connections of a capture end
// by themselves (their exit handler marks them) and hands every other
// connection to the handler there was before, so nothing changes for them.
class CCaptureConnections {
public:
    static CCaptureConnections& Instance() {
        static CCaptureConnections connections;
        return connections;
    }
    void Add(Display* display) {
        std::call_once(installed_, [this] { previous_ = XSetIOErrorHandler(&CCaptureConnections::OnIOError); });
        const std::lock_guard lock(mutex_);
        displays_.insert(display);
    }
    void Remove(Display* display) {
        const std::lock_guard lock(mutex_);
        displays_.erase(display);
    }

private:
    static int OnIOError(Display* display) {
        CCaptureConnections& self = Instance();
        {
            const std::lock_guard lock(self.mutex_);
            if (self.displays_.count(display) != 0) {
                Trace("X input capture: the connection to the X server broke\n");
                return 0;
            }
        }
        return self.previous_ != nullptr ? self.previous_(display) : 0;
    }

    std::once_flag installed_;
    XIOErrorHandler previous_ = nullptr;
    std::mutex mutex_;
    std::set<Display*> displays_;
};

}  // namespace

unsigned LogicalButton(unsigned physical, const unsigned char* map, int mapLength) {
    if (physical == 0 || map == nullptr || physical > static_cast<unsigned>(mapLength)) return physical;
    return map[physical - 1];
}

InputMouseButton InputButtonOfX11(unsigned logical) {
    return logical < kLogicalButtons.size() ? kLogicalButtons[logical] : InputMouseButton::kNone;
}

struct CX11InputCapture::Connection {
    Display* display = nullptr;
    int opcode = 0;
    std::array<unsigned char, 256> buttonMap{};
    int buttonMapLength = 0;
    std::bitset<256> keysDown;

    ~Connection() {
        if (display == nullptr) return;
        XCloseDisplay(display);
        CCaptureConnections::Instance().Remove(display);
    }
    void ReadButtonMap() { buttonMapLength = XGetPointerMapping(display, buttonMap.data(), buttonMap.size()); }
};

bool CX11InputCapture::Available(const std::string& display) {
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (d == nullptr) return false;
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    const bool ok = XQueryExtension(d, "XInputExtension", &opcode, &event, &error) &&
                    XIQueryVersion(d, &major, &minor) == Success && (major > 2 || minor >= 1);
    XCloseDisplay(d);
    return ok;
}

CX11InputCapture::CX11InputCapture(std::string display, std::uintptr_t grabWindow, Callback onEvent)
    : display_(std::move(display)), grabWindow_(grabWindow), onEvent_(std::move(onEvent)) {}

CX11InputCapture::~CX11InputCapture() {
    Stop();
}

bool CX11InputCapture::Start() {
    if (thread_.joinable() || !stop_.Valid()) return false;
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(display_.empty() ? nullptr : display_.c_str());
    Display* d = connection->display;
    if (d == nullptr) return false;
    // The server going away ends the capture, not the program.
    CCaptureConnections::Instance().Add(d);
    XSetIOErrorExitHandler(
        d,
        [](Display*, void* self) {
            auto* capture = static_cast<CX11InputCapture*>(self);
            capture->lockedByXlib_.store(true);
            capture->connected_.store(false);
        },
        this);
    connected_.store(true);
    auto fail = [&] {
        connected_.store(false);
        if (lockedByXlib_.exchange(false)) XUnlockDisplay(d);
        return false;
    };
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    // Raw events reach every client during a grab from version 2.1 on.
    if (!XQueryExtension(d, "XInputExtension", &connection->opcode, &event, &error) ||
        XIQueryVersion(d, &major, &minor) != Success || (major == 2 && minor < 1))
        return fail();
    if (XExtCodes* codes = XAddExtension(d)) XESetError(d, codes->extension, IgnoreError);

    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    XISetMask(bits.data(), XI_RawKeyPress);
    XISetMask(bits.data(), XI_RawKeyRelease);
    XISetMask(bits.data(), XI_RawButtonPress);
    XISetMask(bits.data(), XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(d, DefaultRootWindow(d), &mask, 1);
    // Losing the grab (our window unmapped) is told by a focus change.
    if (grabWindow_ != 0) XSelectInput(d, static_cast<Window>(grabWindow_), FocusChangeMask);
    connection->ReadButtonMap();
    XSync(d, False);
    if (!connected_.load()) return fail();

    connection_ = std::move(connection);
    stop_.Reset();
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        connection_.reset();
        connected_.store(false);
        return false;
    }
    return true;
}

void CX11InputCapture::Stop() {
    if (thread_.joinable()) {
        stop_.Set();
        thread_.join();
    }
    // Closing the connection releases the grab.
    connection_.reset();
    grabbed_.store(false);
    connected_.store(false);
}

void CX11InputCapture::Run() {
    Connection& c = *connection_;
    Display* d = c.display;
    const Window grabWindow = static_cast<Window>(grabWindow_);
    for (;;) {
        if (grabWindow != 0 && !grabbed_.load() && connected_.load()) {
            const int status = XGrabKeyboard(d, grabWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            grabbed_.store(status == GrabSuccess);
        }
        while (connected_.load() && XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (event.type == MappingNotify) {
                if (event.xmapping.request == MappingPointer) c.ReadButtonMap();
                continue;
            }
            if (event.type == FocusOut && event.xfocus.mode == NotifyUngrab) {
                grabbed_.store(false);
                continue;
            }
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != c.opcode || !XGetEventData(d, &cookie))
                continue;
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            InputDeviceEvent out;
            out.timeMs = static_cast<std::uint32_t>(raw->time);
            bool deliver = false;
            switch (raw->evtype) {
                case XI_RawKeyPress:
                case XI_RawKeyRelease: {
                    const auto keycode = static_cast<unsigned>(raw->detail);
                    const auto scan = ScanCodeFromX11Keycode(keycode);
                    const bool press = raw->evtype == XI_RawKeyPress;
                    // A key pressed again without a release in between is the
                    // server's auto-repeat of a held key.
                    const bool wasDown = keycode < c.keysDown.size() && c.keysDown.test(keycode);
                    if (keycode < c.keysDown.size()) c.keysDown.set(keycode, press);
                    if (!scan) break;
                    out.scan = *scan;
                    out.kind = !press ? InputEventKind::kKeyUp
                               : wasDown || (raw->flags & XIKeyRepeat) != 0 ? InputEventKind::kKeyRepeat
                                                                            : InputEventKind::kKeyDown;
                    deliver = true;
                    break;
                }
                case XI_RawButtonPress:
                case XI_RawButtonRelease: {
                    const unsigned logical = LogicalButton(static_cast<unsigned>(raw->detail), c.buttonMap.data(),
                                                           c.buttonMapLength);
                    out.button = InputButtonOfX11(logical);
                    if (out.button == InputMouseButton::kNone) break;
                    out.xButton = out.button == InputMouseButton::kX1 ? 1 : out.button == InputMouseButton::kX2 ? 2 : 0;
                    out.kind =
                        raw->evtype == XI_RawButtonPress ? InputEventKind::kButtonDown : InputEventKind::kButtonUp;
                    deliver = true;
                    break;
                }
                default:
                    break;
            }
            XFreeEventData(d, &cookie);
            if (deliver) onEvent_(out);
        }
        if (!connected_.load()) {
            // Xlib locks a broken display for the program's exit and keeps
            // it locked when the exit handler returns: freed here, so that
            // closing it does not wait forever.
            if (lockedByXlib_.exchange(false)) XUnlockDisplay(d);
            grabbed_.store(false);
            InputDeviceEvent ended;
            ended.kind = InputEventKind::kEnded;
            onEvent_(ended);
            return;
        }
        std::array<pollfd, 2> fds{{{stop_.Fd(), POLLIN, 0}, {ConnectionNumber(d), POLLIN, 0}}};
        const bool waitingForGrab = grabWindow != 0 && !grabbed_.load();
        const int r = ::poll(fds.data(), fds.size(), waitingForGrab ? kGrabRetryMs : -1);
        if (r < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) {
            if (grabbed_.exchange(false)) {
                XUngrabKeyboard(d, CurrentTime);
                XFlush(d);
            }
            return;
        }
        // A hang-up with nothing to read: XPending then finds the connection broken.
        if ((fds[1].revents & (POLLHUP | POLLERR)) != 0 && XEventsQueued(d, QueuedAfterReading) == 0)
            connected_.store(false);
    }
}

}  // namespace r88
