#pragma once
// A desktop for page and start-up tests: it records every value set through
// it, in order, and keeps the last value of each supported setting for the
// reads. Settings can be marked unsupported; those are recorded when set but
// never change what is read.
#include <optional>
#include <string>
#include <vector>

#include "platform/input_settings.h"
#include "platform/pointer_control.h"

namespace r88 {

class CRecordingInputSettings : public IInputSettings {
public:
    // What the desktop has; shared with the test when the object is handed on.
    struct Desktop {
        bool keyRepeatSupported = true;
        std::uint32_t pointerSupport = kAllPointerSettings;
        KeyRepeatSettings keyRepeat;
        PointerSettings pointer{10, true, 3, 500};
        // A desktop that refuses every change (its settings locked down).
        bool refuses = false;
        // What the user chose in the desktop's own settings (none by default).
        UserKeyRepeat userKeyRepeat;
        PointerSettings userPointer;
        // "rate 5", "delay 3", "speed 20", "precision 0", "wheel 3", "double-click 500"
        std::vector<std::string> calls;
    };

    CRecordingInputSettings() : desktop_(own_) {}
    explicit CRecordingInputSettings(Desktop& desktop) : desktop_(desktop) {}
    CRecordingInputSettings(const CRecordingInputSettings&) = delete;
    CRecordingInputSettings& operator=(const CRecordingInputSettings&) = delete;

    Desktop& State() { return desktop_; }
    const std::vector<std::string>& Calls() const { return desktop_.calls; }

    bool Supported() const override { return desktop_.keyRepeatSupported; }
    std::optional<KeyRepeatSettings> ReadKeyRepeat() override {
        if (!desktop_.keyRepeatSupported) return std::nullopt;
        return desktop_.keyRepeat;
    }
    UserKeyRepeat ReadUserKeyRepeat() override {
        if (!desktop_.keyRepeatSupported) return {};
        return desktop_.userKeyRepeat;
    }
    bool SetKeyRepeatRate(std::uint16_t repeat) override {
        Record("rate", repeat);
        if (!desktop_.keyRepeatSupported || desktop_.refuses) return false;
        desktop_.keyRepeat.repeat = repeat;
        return true;
    }
    bool SetKeyRepeatDelay(std::uint16_t delay) override {
        Record("delay", delay);
        if (!desktop_.keyRepeatSupported || desktop_.refuses) return false;
        desktop_.keyRepeat.delay = delay;
        return true;
    }

    std::uint32_t PointerSupport() const override { return desktop_.pointerSupport; }
    PointerSettings ReadPointer() override {
        PointerSettings read;
        if (Has(kPointerSpeedSetting)) read.speed = desktop_.pointer.speed;
        if (Has(kPointerPrecisionSetting)) read.precision = desktop_.pointer.precision;
        if (Has(kWheelLinesSetting)) read.wheelLines = desktop_.pointer.wheelLines;
        if (Has(kDoubleClickTimeSetting)) read.doubleClickMs = desktop_.pointer.doubleClickMs;
        return read;
    }
    PointerSettings ReadUserPointer() override {
        PointerSettings read;
        if (Has(kPointerSpeedSetting)) read.speed = desktop_.userPointer.speed;
        if (Has(kPointerPrecisionSetting)) read.precision = desktop_.userPointer.precision;
        if (Has(kWheelLinesSetting)) read.wheelLines = desktop_.userPointer.wheelLines;
        if (Has(kDoubleClickTimeSetting)) read.doubleClickMs = desktop_.userPointer.doubleClickMs;
        return read;
    }
    // Values are recorded as the caller gave them; the desktop takes them as
    // a real one would (speed held to 1..20, precision only 0 or 1).
    bool SetPointerSpeed(std::uint32_t speed) override {
        Record("speed", speed);
        if (!Takes(kPointerSpeedSetting)) return false;
        desktop_.pointer.speed = ClampPointerSpeed(speed);
        return true;
    }
    bool SetPointerPrecision(std::uint32_t precision) override {
        Record("precision", precision);
        if (!Takes(kPointerPrecisionSetting) || precision > 1) return false;
        desktop_.pointer.precision = precision == 1;
        return true;
    }
    bool SetWheelLines(std::uint32_t lines) override {
        Record("wheel", lines);
        if (!Takes(kWheelLinesSetting)) return false;
        desktop_.pointer.wheelLines = lines;
        return true;
    }
    bool SetDoubleClickTime(std::uint32_t ms) override {
        Record("double-click", ms);
        if (!Takes(kDoubleClickTimeSetting)) return false;
        desktop_.pointer.doubleClickMs = ms;
        return true;
    }

private:
    bool Has(std::uint32_t setting) const { return (desktop_.pointerSupport & setting) != 0; }
    bool Takes(std::uint32_t setting) const { return Has(setting) && !desktop_.refuses; }
    void Record(const char* what, std::uint32_t value) {
        desktop_.calls.push_back(std::string(what) + " " + std::to_string(value));
    }

    Desktop own_;
    Desktop& desktop_;
};

}  // namespace r88
