#include "platform/x11_input_settings.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "platform/key_repeat_timing.h"
#include "platform/pointer_control.h"
#include "platform/trace.h"

namespace r88 {
namespace {

// One connection for one call (XKB for the key repeat, the core protocol for
// the pointer).
class CXkbDisplay {
public:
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
    void Write(unsigned delayMs, unsigned intervalMs) const {
        if (display_ == nullptr) return;
        if (XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, delayMs, intervalMs) == 0) {
            Trace("input settings: the X server refused the key repeat\n");
            return;
        }
        XSync(display_, False);
    }

    // The core pointer's acceleration and threshold.
    bool ReadPointer(int& numerator, int& denominator, int& threshold) const {
        if (display_ == nullptr) return false;
        XGetPointerControl(display_, &numerator, &denominator, &threshold);
        return true;
    }
    void WriteAcceleration(int numerator, int denominator) const {
        if (display_ == nullptr) return;
        XChangePointerControl(display_, True, False, numerator, denominator, 0);
        XSync(display_, False);
    }
    void WriteThreshold(int threshold) const {
        if (display_ == nullptr) return;
        XChangePointerControl(display_, False, True, 0, 0, threshold);
        XSync(display_, False);
    }

private:
    Display* display_ = nullptr;
};

class CX11InputSettings : public IInputSettings {
public:
    explicit CX11InputSettings(std::string displayName) : displayName_(std::move(displayName)) {}

    bool Supported() const override { return true; }

    std::optional<KeyRepeatSettings> ReadKeyRepeat() override {
        const CXkbDisplay x(displayName_);
        unsigned delayMs = 0;
        unsigned intervalMs = 0;
        if (!x.Read(delayMs, intervalMs)) return std::nullopt;
        return KeyRepeatSettings{KeyRepeatFromIntervalMs(static_cast<int>(intervalMs)),
                                 KeyRepeatDelayFromMs(static_cast<int>(delayMs))};
    }

    void SetKeyRepeatRate(std::uint16_t repeat) override {
        const CXkbDisplay x(displayName_);
        unsigned delayMs = 0;
        unsigned intervalMs = 0;
        // The delay stays as the desktop has it.
        if (!x.Read(delayMs, intervalMs)) return;
        x.Write(delayMs, static_cast<unsigned>(KeyRepeatIntervalMs(repeat)));
    }

    void SetKeyRepeatDelay(std::uint16_t delay) override {
        const CXkbDisplay x(displayName_);
        unsigned delayMs = 0;
        unsigned intervalMs = 0;
        if (!x.Read(delayMs, intervalMs)) return;
        x.Write(static_cast<unsigned>(KeyRepeatDelayMs(delay)), intervalMs);
    }

    // The server has pointer control only: wheel lines and the double-click
    // time belong to each toolkit's own settings.
    std::uint32_t PointerSupport() const override { return kPointerSpeedSetting | kPointerPrecisionSetting; }

    PointerSettings ReadPointer() override {
        const CXkbDisplay x(displayName_);
        int numerator = 0;
        int denominator = 0;
        int threshold = 0;
        if (!x.ReadPointer(numerator, denominator, threshold)) return {};
        PointerSettings read;
        read.speed = PointerSpeedFromAcceleration(numerator, denominator);
        read.precision = PointerPrecisionFromThreshold(threshold);
        return read;
    }

    void SetPointerSpeed(std::uint32_t speed) override {
        const CXkbDisplay x(displayName_);
        x.WriteAcceleration(PointerAccelerationNumerator(speed), kPointerSpeedDenominator);
    }

    void SetPointerPrecision(std::uint32_t precision) override {
        if (precision > 1) return;
        const CXkbDisplay x(displayName_);
        x.WriteThreshold(PointerThreshold(precision == 1));
    }

private:
    std::string displayName_;
};

}  // namespace

std::unique_ptr<IInputSettings> MakeX11InputSettings(const std::string& displayName) {
    const CXkbDisplay probe(displayName);
    if (probe.Get() == nullptr) return nullptr;
    return std::make_unique<CX11InputSettings>(displayName);
}

}  // namespace r88
