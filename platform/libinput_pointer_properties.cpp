#include "platform/libinput_pointer_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/pointer_control.h"
#include "platform/trace.h"

namespace r88 {
namespace {

// One property's value as the server holds it.
struct PropertyValue {
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;  // nitems x format / 8
    unsigned long items = 0;
};

// A driver that refuses a value, or a device unplugged meanwhile, answers with an X error, which Xlib's
// default handler would turn into the end of the program: while a change is
// made errors are only counted. Calls into the settings come one at a time.
class CXErrorTrap {
public:
    explicit CXErrorTrap(Display* display) : display_(display) {
        Errors() = 0;
        previous_ = XSetErrorHandler(&Count);
    }
    ~CXErrorTrap() {
        Clean();
        XSetErrorHandler(previous_);
    }
    // True when the server has answered every request so far without an error.
    bool Clean() {
        if (display_ != nullptr) XSync(display_, False);
        return Errors() == 0;
    }
    CXErrorTrap(const CXErrorTrap&) = delete;
    CXErrorTrap& operator=(const CXErrorTrap&) = delete;

private:
    static int& Errors() {
        static int errors = 0;
        return errors;
    }
    static int Count(Display*, XErrorEvent*) {
        ++Errors();
        return 0;
    }
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

bool HasXInput2(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (XQueryExtension(display, "XInputExtension", &opcode, &event, &error) == 0) return false;
    int major = 2;
    int minor = 0;
    return XIQueryVersion(display, &major, &minor) == Success;
}

// The ids of the pointer devices (not the master pointer, which has no driver).
std::vector<int> PointerDevices(Display* display) {
    std::vector<int> ids;
    if (!HasXInput2(display)) return ids;
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int n = 0; n < count; ++n)
        if (devices[n].use == XISlavePointer) ids.push_back(devices[n].deviceid);
    XIFreeDeviceInfo(devices);
    return ids;
}

bool GetProperty(Display* display, int device, Atom property, PropertyValue& value) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XIGetProperty(display, device, property, 0, 16, False, AnyPropertyType, &type, &format, &items,
                      &after, &data) != Success) {
        return false;
    }
    const bool usable = type != None && (format == 8 || format == 32) && items > 0;
    if (usable) {
        value.type = type;
        value.format = format;
        value.items = items;
        value.bytes.assign(data, data + items * static_cast<unsigned long>(format / 8));
    }
    if (data != nullptr) XFree(data);
    return usable;
}

// Calls use for each pointer device holding the property, with its value;
// use returning false stops. False when the server answered with an error
// (a value it refused).
bool ForEachHolder(Display* display, const char* name, const std::function<bool(int, PropertyValue&)>& use) {
    if (display == nullptr) return false;
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return true;  // no device ever had it
    // Also a device that went away between the list and the read.
    CXErrorTrap trap(display);
    for (const int device : PointerDevices(display)) {
        PropertyValue value;
        if (GetProperty(display, device, property, value) && !use(device, value)) break;
    }
    if (trap.Clean()) return true;
    Trace("input settings: the X server refused a pointer property\n");
    return false;
}

// A display connection for one call.
class CDisplayConnection {
public:
    explicit CDisplayConnection(const std::string& name)
        : display_(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {}
    ~CDisplayConnection() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    CDisplayConnection(const CDisplayConnection&) = delete;
    CDisplayConnection& operator=(const CDisplayConnection&) = delete;
    Display* Get() const { return display_; }

private:
    Display* display_;
};

Atom FloatAtom(Display* display) {
    return XInternAtom(display, "FLOAT", False);
}

void Change(Display* display, int device, const char* name, const PropertyValue& value) {
    XIChangeProperty(display, device, XInternAtom(display, name, False), value.type, value.format,
                     PropModeReplace, const_cast<unsigned char*>(value.bytes.data()),
                     static_cast<int>(value.items));
}

}  // namespace

std::uint32_t LibinputPointerSupport(Display* display) {
    std::uint32_t support = 0;
    const Atom floatType = display != nullptr ? FloatAtom(display) : None;
    ForEachHolder(display, kLibinputAccelSpeed, [&](int, PropertyValue& value) {
        if (value.type == floatType && value.format == 32) support |= kPointerSpeedSetting;
        return support == 0;
    });
    ForEachHolder(display, kLibinputAccelProfile, [&](int, PropertyValue& value) {
        if (value.format == 8 && value.items >= 2) support |= kPointerPrecisionSetting;
        return (support & kPointerPrecisionSetting) == 0;
    });
    return support;
}

PointerSettings ReadLibinputPointer(Display* display) {
    PointerSettings read;
    const Atom floatType = display != nullptr ? FloatAtom(display) : None;
    ForEachHolder(display, kLibinputAccelSpeed, [&](int, PropertyValue& value) {
        if (value.type != floatType || value.format != 32) return true;
        float speed = 0;
        std::memcpy(&speed, value.bytes.data(), sizeof speed);
        read.speed = PointerSpeedFromLibinput(speed);
        return false;
    });
    ForEachHolder(display, kLibinputAccelProfile, [&](int, PropertyValue& value) {
        if (value.format != 8 || value.items < 2) return true;
        // Adaptive and flat both off (a custom profile) is no precision we know.
        if (value.bytes[0] != 0)
            read.precision = true;
        else if (value.bytes[1] != 0)
            read.precision = false;
        return false;
    });
    return read;
}

bool SetLibinputPointerSpeed(Display* display, std::uint32_t speed) {
    const float value = static_cast<float>(LibinputPointerSpeed(speed));
    if (display == nullptr) return false;
    const Atom floatType = FloatAtom(display);
    bool changed = false;
    const bool clean = ForEachHolder(display, kLibinputAccelSpeed, [&](int device, PropertyValue& held) {
        if (held.type != floatType || held.format != 32) return true;
        held.items = 1;
        held.bytes.resize(sizeof value);
        std::memcpy(held.bytes.data(), &value, sizeof value);
        Change(display, device, kLibinputAccelSpeed, held);
        changed = true;
        return true;
    });
    return changed && clean;
}

bool SetLibinputPointerPrecision(Display* display, bool on) {
    bool changed = false;
    const bool clean = ForEachHolder(display, kLibinputAccelProfile, [&](int device, PropertyValue& held) {
        if (held.format != 8 || held.items < 2) return true;
        // Exactly one profile enabled; later ones (custom) go off.
        std::fill(held.bytes.begin(), held.bytes.end(), 0);
        held.bytes[on ? 0 : 1] = 1;
        Change(display, device, kLibinputAccelProfile, held);
        changed = true;
        return true;
    });
    return changed && clean;
}

std::uint32_t LibinputPointerSupport(const std::string& displayName) {
    return LibinputPointerSupport(CDisplayConnection(displayName).Get());
}

PointerSettings ReadLibinputPointer(const std::string& displayName) {
    return ReadLibinputPointer(CDisplayConnection(displayName).Get());
}

bool SetLibinputPointerSpeed(const std::string& displayName, std::uint32_t speed) {
    return SetLibinputPointerSpeed(CDisplayConnection(displayName).Get(), speed);
}

bool SetLibinputPointerPrecision(const std::string& displayName, bool on) {
    return SetLibinputPointerPrecision(CDisplayConnection(displayName).Get(), on);
}

}  // namespace r88
