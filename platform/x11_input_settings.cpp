/*
 * Reads and writes the X display's key repeat and pointer settings. Each call opens its own XKB
 * connection through CXkbDisplay, reads or writes the core keyboard's auto-repeat delay and
 * interval in milliseconds, and closes the connection when the wrapper leaves scope. Repeat values
 * pass between XKB milliseconds and the settings' own units through the key_repeat_timing
 * conversions. Pointer calls go to the libinput property helpers by display name.
 * MakeX11InputSettings probes the display once and records which pointer settings the devices
 * support, so a display that cannot be opened yields no backend.
 */
#include "platform/x11_input_settings.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "platform/key_repeat_timing.h"
#include "platform/libinput_pointer_properties.h"
#include "platform/trace.h"

namespace r88 {
namespace {

// One connection for one call (XKB for the key repeat, the libinput
// driver's device properties for the pointer).
class CXkbDisplay {
public:
    // XkbOpenDisplay also checks the server's XKB against the compiled major and minor version. On
    // any failure display_ stays null, and Read and Write then return false without a request.
    explicit CXkbDisplay(const std::string& name) {
        int event = 0;
        int error = 0;
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        int reason = 0;
        display_ =
            XkbOpenDisplay(name.empty() ? nullptr : name.c_str(), &event, &error, &major, &minor, &reason);
    }
    ~CXkbDisplay() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    CXkbDisplay(const CXkbDisplay&) = delete;
    CXkbDisplay& operator=(const CXkbDisplay&) = delete;

    Display* Get() const { return display_; }

    // Delay and interval in ms.
    bool Read(unsigned& delayMs, unsigned& intervalMs) const {
        return display_ != nullptr &&
               XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &delayMs, &intervalMs) != 0;
    }
    bool Write(unsigned delayMs, unsigned intervalMs) const {
        if (display_ == nullptr) return false;
        // XSync sends the request and waits for the server to handle it before the destructor
        // closes the connection.
        if (XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, delayMs, intervalMs) == 0) {
            Trace("input settings: the X server refused the key repeat\n");
            return false;
        }
        XSync(display_, False);
        return true;
    }

private:
    Display* display_ = nullptr;
};

class CX11InputSettings : public IInputSettings {
public:
    CX11InputSettings(std::string displayName, std::uint32_t pointerSupport)
        : displayName_(std::move(displayName)), pointerSupport_(pointerSupport) {}

    bool Supported() const override { return true; }

    std::optional<KeyRepeatSettings> ReadKeyRepeat() override {
        const CXkbDisplay x(displayName_);
        unsigned delayMs = 0;
        unsigned intervalMs = 0;
        if (!x.Read(delayMs, intervalMs)) return std::nullopt;
        // XKB gives unsigned milliseconds. They are cast to int for the conversions into the
        // settings' repeat and delay units.
        return KeyRepeatSettings{KeyRepeatFromIntervalMs(static_cast<int>(intervalMs)),
                                 KeyRepeatDelayFromMs(static_cast<int>(delayMs))};
    }

    // Delay and interval go out in one XKB request, so both must be read first. A failed read
    // writes nothing and returns false.
    bool SetKeyRepeatRate(std::uint16_t repeat) override {
        const CXkbDisplay x(displayName_);
        unsigned delayMs = 0;
        unsigned intervalMs = 0;
        // The delay stays as the desktop has it.
        return x.Read(delayMs, intervalMs) &&
               x.Write(delayMs, static_cast<unsigned>(KeyRepeatIntervalMs(repeat)));
    }

    // The mirror of SetKeyRepeatRate: the interval just read is written back unchanged with the
    // new delay.
    bool SetKeyRepeatDelay(std::uint16_t delay) override {
        const CXkbDisplay x(displayName_);
        unsigned delayMs = 0;
        unsigned intervalMs = 0;
        return x.Read(delayMs, intervalMs) &&
               x.Write(static_cast<unsigned>(KeyRepeatDelayMs(delay)), intervalMs);
    }

    // Wheel lines and the double-click time belong to each toolkit's own
    // settings. The pointer devices are those of the start: the libinput
    // driver gives a mouse plugged in later the same properties.
    std::uint32_t PointerSupport() const override { return pointerSupport_; }

    PointerSettings ReadPointer() override { return ReadLibinputPointer(displayName_); }

    bool SetPointerSpeed(std::uint32_t speed) override {
        return SetLibinputPointerSpeed(displayName_, speed);
    }

    bool SetPointerPrecision(std::uint32_t precision) override {
        // Precision is a flag: 0 and 1 become false and true, and any larger value is refused
        // without opening the display.
        return precision <= 1 && SetLibinputPointerPrecision(displayName_, precision == 1);
    }

private:
    std::string displayName_;
    std::uint32_t pointerSupport_ = 0;
};

}  // namespace

std::unique_ptr<IInputSettings> MakeX11InputSettings(const std::string& displayName) {
    // The probe connection lives only through this call, because the backend reopens the display
    // for every operation.
    const CXkbDisplay probe(displayName);
    if (probe.Get() == nullptr) return nullptr;
    return std::make_unique<CX11InputSettings>(displayName, LibinputPointerSupport(probe.Get()));
}

}  // namespace r88
