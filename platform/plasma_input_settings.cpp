/*
 * Reads and writes Plasma's key repeat, pointer and global mouse settings in the user's KDE config
 * files, then announces each write over the session bus so Plasma picks it up.
 * CPlasmaInputSettings picks its route in the constructor. On Wayland, pointer speed and profile
 * go to KWin's per-device properties through CPlasmaBus, using the device list cached in devices_.
 * On X11 they are written to kcminputrc's Mouse group and also pushed to the X server through a
 * nested X11 backend, which gets key repeat too. Every read and write takes one mutex, so the
 * cached devices and file writes never interleave across threads.
 */
#include "platform/plasma_input_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/kde_config_file.h"
#include "platform/key_repeat_timing.h"
#include "platform/paths.h"
#include "platform/plasma_bus.h"
#include "platform/pointer_control.h"
#include "platform/x11_input_settings.h"

namespace r88 {
namespace {

constexpr char kInputFile[] = "kcminputrc";
constexpr char kGlobalsFile[] = "kdeglobals";
constexpr char kKeyboardGroup[] = "Keyboard";
constexpr char kRepeatDelayKey[] = "RepeatDelay";
constexpr char kRepeatRateKey[] = "RepeatRate";
constexpr char kGlobalsGroup[] = "KDE";
constexpr char kDoubleClickKey[] = "DoubleClickInterval";
constexpr char kWheelLinesKey[] = "WheelScrollLines";
// X11: the mouse module's keys for the libinput driver.
constexpr char kMouseGroup[] = "Mouse";
constexpr char kX11AccelerationKey[] = "XLbInptPointerAcceleration";
constexpr char kX11FlatKey[] = "XLbInptAccelProfileFlat";
// Wayland: KWin's keys in each device's group; the profile is libinput's
// flag (1 flat, 2 adaptive).
constexpr char kWaylandAccelerationKey[] = "PointerAcceleration";
constexpr char kWaylandProfileKey[] = "PointerAccelerationProfile";
constexpr int kFlatProfileFlag = 1;
constexpr int kAdaptiveProfileFlag = 2;

// Parses the whole text as a finite double. Trailing characters, an empty string, "inf" or "nan"
// all give nothing, so "25x" reads as absent rather than as 25.
std::optional<double> Number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    double value = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Only the exact lowercase words count; "True" or "1" read as absent.
std::optional<bool> Flag(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    if (*text == "true") return true;
    if (*text == "false") return false;
    return std::nullopt;
}

// Plasma writes reals with up to three decimals ("0.200").
std::string Real(double value) {
    char text[32];
    // Real(0.2) gives "0.200"; a rate of 1000 / 30 gives "33.333".
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// A whole number of ms held to the range a timing can use.
int Ms(double value) {
    // Rounds to the nearest ms, then clamps to 0..100000, so the cast to int cannot overflow; 40.4
    // gives 40 and -5 gives 0.
    return static_cast<int>(std::clamp(std::round(value), 0.0, 100000.0));
}

class CPlasmaInputSettings : public IInputSettings {
public:
    // A given configDir gets a "/" appended so Path can join a bare file name; x11_ stays null on
    // Wayland.
    CPlasmaInputSettings(SessionType type, PlasmaPlace place)
        : wayland_(type == SessionType::kWayland),
          place_(std::move(place)),
          configDir_(place_.configDir.empty() ? UserConfigFolder() : place_.configDir + "/"),
          bus_(place_.busAddress),
          x11_(wayland_ ? nullptr : MakeX11InputSettings(place_.displayName)) {
        // The pointer devices of the start decide whether speed and profile can be set.
        pointerSupport_ = kWheelLinesSetting | kDoubleClickTimeSetting;
        // On Wayland, speed and precision are offered only if KWin reports a pointer device now.
        // On X11 they follow the X backend's speed bit, and a null x11_ leaves only wheel lines
        // and double-click time.
        if (wayland_) devices_ = bus_.PointerDevices();
        const bool devices =
            wayland_ ? !devices_.empty() : x11_ && (x11_->PointerSupport() & kPointerSpeedSetting) != 0;
        if (devices) pointerSupport_ |= kPointerSpeedSetting | kPointerPrecisionSetting;
    }

    // Always true: key repeat always goes to kcminputrc, whatever the session type.
    bool Supported() const override { return true; }

    std::optional<KeyRepeatSettings> ReadKeyRepeat() override {
        const std::lock_guard lock(mutex_);
        // Never empty. A missing or invalid key falls back to Plasma's defaults: rate 25 per
        // second becomes a 40 ms interval (1000 / 25) and the delay becomes 600 ms.
        return KeyRepeatSettings{RepeatFromRate(Rate().value_or(kPlasmaRepeatRate)),
                                 KeyRepeatDelayFromMs(Ms(Delay().value_or(kPlasmaRepeatDelayMs)))};
    }

    // Fills only the fields whose keys are present and valid, so an empty field tells the caller
    // the user never set that value.
    UserKeyRepeat ReadUserKeyRepeat() override {
        const std::lock_guard lock(mutex_);
        UserKeyRepeat read;
        if (const auto rate = Rate()) read.repeat = RepeatFromRate(*rate);
        if (const auto delay = Delay()) read.delay = KeyRepeatDelayFromMs(Ms(*delay));
        return read;
    }

    bool SetKeyRepeatRate(std::uint16_t repeat) override {
        const std::lock_guard lock(mutex_);
        // The file stores keys per second, the inverse of the interval; an interval of 40 ms is
        // written as "25.000".
        const double rate = 1000.0 / KeyRepeatIntervalMs(repeat);
        // When the write fails nothing is announced and the X server is left unchanged.
        if (!Write(kInputFile, {kKeyboardGroup}, kRepeatRateKey, Real(rate))) return false;
        AnnounceKeyboard(kRepeatRateKey);
        // On X11 Plasma's keyboard module sets the server's repeat itself.
        if (x11_) x11_->SetKeyRepeatRate(repeat);
        return true;
    }

    bool SetKeyRepeatDelay(std::uint16_t delay) override {
        const std::lock_guard lock(mutex_);
        // The delay is written as a whole number of ms.
        if (!Write(kInputFile, {kKeyboardGroup}, kRepeatDelayKey, std::to_string(KeyRepeatDelayMs(delay))))
            return false;
        AnnounceKeyboard(kRepeatDelayKey);
        if (x11_) x11_->SetKeyRepeatDelay(delay);
        return true;
    }

    std::uint32_t PointerSupport() const override { return pointerSupport_; }

    PointerSettings ReadPointer() override {
        const std::lock_guard lock(mutex_);
        // Wheel lines and double-click time come from kdeglobals, with Plasma's defaults filled in
        // when absent.
        PointerSettings read = ReadGlobals(false);
        if (pointerSupport_ & kPointerSpeedSetting) {
            if (wayland_) {
                // Refreshing the list here also changes which devices the setters reach. Only the
                // first device is read, and speed stays unset when it reports no acceleration.
                devices_ = bus_.PointerDevices();
                if (!devices_.empty()) {
                    if (devices_.front().acceleration)
                        read.speed = PointerSpeedFromLibinput(*devices_.front().acceleration);
                    // A flat profile means precision off.
                    if (devices_.front().flat) read.precision = !*devices_.front().flat;
                }
            } else if (x11_) {
                const PointerSettings x = x11_->ReadPointer();
                read.speed = x.speed;
                read.precision = x.precision;
            }
        }
        return read;
    }

    PointerSettings ReadUserPointer() override {
        const std::lock_guard lock(mutex_);
        // Reports only what is stored in the files: the first device's group on Wayland, the Mouse
        // group on X11. An absent key leaves its field empty.
        PointerSettings read = ReadGlobals(true);
        if ((pointerSupport_ & kPointerSpeedSetting) == 0) return read;
        if (wayland_) {
            devices_ = bus_.PointerDevices();
            if (devices_.empty()) return read;
            // A device with vendor 10, product 20 and name "Mouse" maps to the nested groups
            // Libinput, 10, 20, Mouse.
            const KdeConfigGroup group = DeviceGroup(devices_.front());
            if (const auto v = Number(Read(kInputFile, group, kWaylandAccelerationKey)))
                read.speed = PointerSpeedFromLibinput(*v);
            if (const auto profile = Number(Read(kInputFile, group, kWaylandProfileKey))) {
                // Any other number, such as 3 or 1.5, leaves precision unset.
                if (*profile == kFlatProfileFlag) read.precision = false;
                if (*profile == kAdaptiveProfileFlag) read.precision = true;
            }
        } else {
            if (const auto v = Number(Read(kInputFile, {kMouseGroup}, kX11AccelerationKey)))
                read.speed = PointerSpeedFromLibinput(*v);
            if (const auto flat = Flag(Read(kInputFile, {kMouseGroup}, kX11FlatKey))) read.precision = !*flat;
        }
        return read;
    }

    // KWin's answer is not waited for: a value handed to every device counts
    // as taken. The devices are those of the last read (at start and at each
    // connection), so a change never waits on KWin.
    bool SetPointerSpeed(std::uint32_t speed) override {
        // pointerSupport_ is assigned only in the constructor, so reading it before taking the
        // lock does not race the setters.
        if ((pointerSupport_ & kPointerSpeedSetting) == 0) return false;
        const std::lock_guard lock(mutex_);
        // Speed 15 becomes 0.5; speed 0 is clamped to 1 and becomes -0.9.
        const double value = LibinputPointerSpeed(speed);
        if (wayland_) {
            // KWin applies the value and keeps it in the device's group.
            for (const KWinPointerDevice& device : devices_)
                bus_.SetPointerAcceleration(device.sysName, value);
            // False only when no device was cached; the bus calls' own outcomes are not checked.
            return !devices_.empty();
        }
        // X11 order is file, change notice, then X server. The result is the X server's, so a null
        // x11_ gives false even after the file was written.
        if (!Write(kInputFile, {kMouseGroup}, kX11AccelerationKey, Real(value))) return false;
        bus_.NotifyConfigChanged(kInputFile, kMouseGroup, {kX11AccelerationKey});
        // Plasma's mouse module sets the devices itself on X11.
        return x11_ && x11_->SetPointerSpeed(speed);
    }

    bool SetPointerPrecision(std::uint32_t precision) override {
        // Only 0 (flat) and 1 (adaptive) are accepted.
        if (precision > 1 || (pointerSupport_ & kPointerPrecisionSetting) == 0) return false;
        const std::lock_guard lock(mutex_);
        const bool flat = precision == 0;
        if (wayland_) {
            for (const KWinPointerDevice& device : devices_) bus_.SetPointerFlat(device.sysName, flat);
            return !devices_.empty();
        }
        // Precision 0 is stored as "true", since the key names the flat profile.
        if (!Write(kInputFile, {kMouseGroup}, kX11FlatKey, flat ? "true" : "false")) return false;
        bus_.NotifyConfigChanged(kInputFile, kMouseGroup, {kX11FlatKey});
        return x11_ && x11_->SetPointerPrecision(precision);
    }

    bool SetWheelLines(std::uint32_t lines) override {
        // Plasma has no page-per-notch setting: that choice stays in the profile.
        if (lines == kWheelScrollsPage || lines == 0) return false;
        const std::lock_guard lock(mutex_);
        if (!Write(kGlobalsFile, {kGlobalsGroup}, kWheelLinesKey, std::to_string(lines))) return false;
        AnnounceGlobals(kWheelLinesKey);
        return true;
    }

    bool SetDoubleClickTime(std::uint32_t ms) override {
        // Zero is refused; any other value is written as a whole number of ms.
        if (ms == 0) return false;
        const std::lock_guard lock(mutex_);
        if (!Write(kGlobalsFile, {kGlobalsGroup}, kDoubleClickKey, std::to_string(ms))) return false;
        AnnounceGlobals(kDoubleClickKey);
        return true;
    }

private:
    // Plain concatenation, relying on configDir_ ending in a separator.
    std::string Path(const char* file) const { return configDir_ + file; }

    std::optional<std::string> Read(const char* file, const KdeConfigGroup& group, const char* key) const {
        return ReadKdeConfigEntry(Path(file), group, key);
    }

    bool Write(const char* file, const KdeConfigGroup& group, const char* key, const std::string& value) {
        return WriteKdeConfigEntry(Path(file), group, key, value);
    }

    std::optional<double> Rate() const {
        const auto rate = Number(Read(kInputFile, {kKeyboardGroup}, kRepeatRateKey));
        // A rate of zero or below reads as absent, which also keeps RepeatFromRate from dividing
        // by zero.
        if (rate && *rate > 0) return rate;
        return std::nullopt;
    }
    std::optional<double> Delay() const {
        const auto delay = Number(Read(kInputFile, {kKeyboardGroup}, kRepeatDelayKey));
        // A delay of 0 is kept; negative values read as absent.
        if (delay && *delay >= 0) return delay;
        return std::nullopt;
    }
    // A rate of 30 gives 33.33 ms, which Ms rounds to 33 before conversion.
    static std::uint16_t RepeatFromRate(double rate) { return KeyRepeatFromIntervalMs(Ms(1000.0 / rate)); }

    // Wheel lines and double-click time; a value the file lacks is Plasma's
    // default unless only the user's are asked for.
    PointerSettings ReadGlobals(bool userOnly) const {
        PointerSettings read;
        const auto lines = Number(Read(kGlobalsFile, {kGlobalsGroup}, kWheelLinesKey));
        // Only 1..100 is accepted; a fractional value such as 2.7 is truncated to 2.
        if (lines && *lines >= 1 && *lines <= 100)
            read.wheelLines = static_cast<std::uint32_t>(*lines);
        else if (!userOnly)
            read.wheelLines = kPlasmaWheelLines;
        const auto ms = Number(Read(kGlobalsFile, {kGlobalsGroup}, kDoubleClickKey));
        // Rounded through Ms, so 399.6 reads as 400 and anything above 100000 as 100000.
        if (ms && *ms > 0)
            read.doubleClickMs = static_cast<std::uint32_t>(Ms(*ms));
        else if (!userOnly)
            read.doubleClickMs = kPlasmaDoubleClickMs;
        return read;
    }

    static KdeConfigGroup DeviceGroup(const KWinPointerDevice& device) {
        return {"Libinput", std::to_string(device.vendor), std::to_string(device.product), device.name};
    }

    // The change notice for the key is sent before the keyboard reload request.
    void AnnounceKeyboard(const char* key) {
        bus_.NotifyConfigChanged(kInputFile, kKeyboardGroup, {key});
        bus_.NotifyKeyboardReload();
    }

    // Wheel lines and double-click time share this pair of notices: the kdeglobals change, then
    // the mouse settings change.
    void AnnounceGlobals(const char* key) {
        bus_.NotifyConfigChanged(kGlobalsFile, kGlobalsGroup, {key});
        bus_.NotifyMouseSettingsChanged();
    }

    // The constructor's initializers for configDir_, bus_ and x11_ read place_ and wayland_, so
    // those two must stay declared first.
    const bool wayland_;
    const PlasmaPlace place_;
    const std::string configDir_;
    CPlasmaBus bus_;
    // The X server's repeat and pointer devices (X11 sessions only).
    std::unique_ptr<IInputSettings> x11_;
    std::uint32_t pointerSupport_ = 0;
    // The first entry decides what pointer reads report, and setters reach every entry.
    std::vector<KWinPointerDevice> devices_;  // Wayland
    // The pages and the pointer workers call from different threads.
    std::mutex mutex_;
};

}  // namespace

// The constructor takes place by value, so the new object keeps its own copy.
std::unique_ptr<IInputSettings> MakePlasmaInputSettings(SessionType type, const PlasmaPlace& place) {
    return std::make_unique<CPlasmaInputSettings>(type, place);
}

}  // namespace r88
