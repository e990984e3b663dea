#include "platform/x11_active_window.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace r88 {

namespace {

// Longer values are not names anybody types into a rule.
constexpr std::uint32_t kLongestProperty = 1024;

struct Freed {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, Freed>;

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, &error));
    std::free(error);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The property's bytes when it has the type and format asked for.
std::string Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                     std::uint8_t format) {
    if (window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE) return {};
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, property, type, 0, kLongestProperty / 4);
    xcb_generic_error_t* error = nullptr;  // a window gone meanwhile answers with an error
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    if (!reply || reply->type != type || reply->format != format) return {};
    const int length = xcb_get_property_value_length(reply.get());
    if (length <= 0) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(length));
}

std::uint32_t Word(const std::string& bytes) {
    std::uint32_t value = 0;
    if (bytes.size() >= sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

}  // namespace

struct CX11ActiveWindow::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t pid = XCB_ATOM_NONE;
    ~Connection() {
        if (c != nullptr) xcb_disconnect(c);
    }
};

CX11ActiveWindow::CX11ActiveWindow(std::string display) : display_(std::move(display)) {}

CX11ActiveWindow::~CX11ActiveWindow() = default;

bool CX11ActiveWindow::Open() {
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    connection->c = xcb_connect(display_.empty() ? nullptr : display_.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection->c) != 0) return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return false;
    connection->root = screens.data->root;
    connection->activeWindow = InternAtom(connection->c, "_NET_ACTIVE_WINDOW");
    connection->pid = InternAtom(connection->c, "_NET_WM_PID");
    // Other clients' masks on the root stay: each client selects its own.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection->c, connection->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection->c);
    if (xcb_connection_has_error(connection->c) != 0) return false;
    connection_ = std::move(connection);
    return true;
}

int CX11ActiveWindow::Descriptor() const {
    return connection_ ? xcb_get_file_descriptor(connection_->c) : -1;
}

bool CX11ActiveWindow::Connected() const {
    return connection_ && xcb_connection_has_error(connection_->c) == 0;
}

bool CX11ActiveWindow::TakeChanges() {
    if (!Connected()) return false;
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->c)) {
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            changed = changed || (notify->window == connection_->root && notify->atom == connection_->activeWindow);
        }
        std::free(event);
    }
    return changed;
}

X11WindowIdentity CX11ActiveWindow::Active() {
    X11WindowIdentity identity;
    if (!Connected()) return identity;
    xcb_connection_t* c = connection_->c;
    const xcb_window_t window =
        Word(Property(c, connection_->root, connection_->activeWindow, XCB_ATOM_WINDOW, 32));
    if (window == XCB_WINDOW_NONE) return identity;
    identity.none = false;
    // Two strings, each ended by a NUL.
    const std::string wmClass = Property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8);
    const std::size_t end = wmClass.find('\0');
    identity.instance = wmClass.substr(0, end);
    if (end != std::string::npos) {
        const std::string rest = wmClass.substr(end + 1);
        identity.windowClass = rest.substr(0, rest.find('\0'));
    }
    identity.pid = Word(Property(c, window, connection_->pid, XCB_ATOM_CARDINAL, 32));
    return identity;
}

}  // namespace r88
