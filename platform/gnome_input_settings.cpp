#include "platform/gnome_input_settings.h"

#include <gio/gio.h>

#include <algorithm>
#include <limits>
#include <mutex>

#include "platform/key_repeat_timing.h"
#include "platform/pointer_control.h"
#include "platform/trace.h"

namespace r88 {
namespace {

constexpr char kRepeatIntervalKey[] = "repeat-interval";
constexpr char kDelayKey[] = "delay";
constexpr char kSpeedKey[] = "speed";
constexpr char kAccelProfileKey[] = "accel-profile";
constexpr char kDoubleClickKey[] = "double-click";

// One schema's settings object, with the keys it really has.
class CSchemaSettings {
public:
    CSchemaSettings(GSettingsSchemaSource* source, const char* id) {
        if (source == nullptr) return;
        schema_ = g_settings_schema_source_lookup(source, id, TRUE);
        if (schema_ == nullptr) {
            TraceF("input settings: no settings schema %s\n", id);
            return;
        }
        settings_ = g_settings_new_full(schema_, nullptr, nullptr);
    }
    ~CSchemaSettings() {
        if (settings_ != nullptr) {
            // Writes under way reach the store before the program ends.
            g_settings_sync();
            g_object_unref(settings_);
        }
        if (schema_ != nullptr) g_settings_schema_unref(schema_);
    }
    CSchemaSettings(const CSchemaSettings&) = delete;
    CSchemaSettings& operator=(const CSchemaSettings&) = delete;

    // The key exists with the value type the program reads ("u", "d", "s", "i").
    bool Has(const char* key, const char* type) const {
        if (schema_ == nullptr || !g_settings_schema_has_key(schema_, key)) return false;
        GSettingsSchemaKey* k = g_settings_schema_get_key(schema_, key);
        const bool same = g_variant_type_equal(g_settings_schema_key_get_value_type(k), G_VARIANT_TYPE(type));
        g_settings_schema_key_unref(k);
        return same;
    }

    // The present value, or the user's own only.
    GVariant* Value(const char* key, bool userOnly) const {
        return userOnly ? g_settings_get_user_value(settings_, key) : g_settings_get_value(settings_, key);
    }

    // False when the key is locked down (the desktop refuses the change).
    bool Set(const char* key, GVariant* value) {
        if (!g_settings_set_value(settings_, key, value)) {
            TraceF("input settings: GNOME refused %s\n", key);
            return false;
        }
        return true;
    }

private:
    GSettingsSchema* schema_ = nullptr;
    GSettings* settings_ = nullptr;
};

GSettingsSchemaSource* SchemaSource(const std::string& dir) {
    if (dir.empty()) {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        return source != nullptr ? g_settings_schema_source_ref(source) : nullptr;
    }
    GError* error = nullptr;
    GSettingsSchemaSource* source =
        g_settings_schema_source_new_from_directory(dir.c_str(), nullptr, TRUE, &error);
    if (error != nullptr) {
        TraceF("input settings: no settings schemas in %s: %s\n", dir.c_str(), error->message);
        g_error_free(error);
    }
    return source;
}

// Takes a GVariant reference (possibly nullptr) and drops it when done.
class CVariant {
public:
    explicit CVariant(GVariant* v) : v_(v) {}
    ~CVariant() {
        if (v_ != nullptr) g_variant_unref(v_);
    }
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;
    bool Is(const char* type) const {
        return v_ != nullptr && g_variant_is_of_type(v_, G_VARIANT_TYPE(type));
    }
    GVariant* Get() const { return v_; }

private:
    GVariant* v_;
};

class CGnomeInputSettings : public IInputSettings {
public:
    explicit CGnomeInputSettings(const std::string& schemaDir)
        : source_(SchemaSource(schemaDir)),
          keyboard_(source_, kGnomeKeyboardSchema),
          mouse_(source_, kGnomeMouseSchema) {}
    ~CGnomeInputSettings() override {
        if (source_ != nullptr) g_settings_schema_source_unref(source_);
    }
    CGnomeInputSettings(const CGnomeInputSettings&) = delete;
    CGnomeInputSettings& operator=(const CGnomeInputSettings&) = delete;

    bool Supported() const override {
        return keyboard_.Has(kRepeatIntervalKey, "u") && keyboard_.Has(kDelayKey, "u");
    }

    std::optional<KeyRepeatSettings> ReadKeyRepeat() override {
        if (!Supported()) return std::nullopt;
        const std::lock_guard lock(mutex_);
        const UserKeyRepeat read = ReadRepeat(false);
        return KeyRepeatSettings{read.repeat.value_or(0), read.delay.value_or(0)};
    }

    UserKeyRepeat ReadUserKeyRepeat() override {
        if (!Supported()) return {};
        const std::lock_guard lock(mutex_);
        return ReadRepeat(true);
    }

    bool SetKeyRepeatRate(std::uint16_t repeat) override {
        if (!Supported()) return false;
        const std::lock_guard lock(mutex_);
        return keyboard_.Set(kRepeatIntervalKey,
                             g_variant_new_uint32(static_cast<guint32>(KeyRepeatIntervalMs(repeat))));
    }

    bool SetKeyRepeatDelay(std::uint16_t delay) override {
        if (!Supported()) return false;
        const std::lock_guard lock(mutex_);
        return keyboard_.Set(kDelayKey, g_variant_new_uint32(static_cast<guint32>(KeyRepeatDelayMs(delay))));
    }

    std::uint32_t PointerSupport() const override {
        std::uint32_t support = 0;
        if (mouse_.Has(kSpeedKey, "d")) support |= kPointerSpeedSetting;
        if (mouse_.Has(kAccelProfileKey, "s")) support |= kPointerPrecisionSetting;
        if (mouse_.Has(kDoubleClickKey, "i")) support |= kDoubleClickTimeSetting;
        return support;
    }

    PointerSettings ReadPointer() override {
        const std::lock_guard lock(mutex_);
        return ReadMouse(false);
    }

    PointerSettings ReadUserPointer() override {
        const std::lock_guard lock(mutex_);
        return ReadMouse(true);
    }

    bool SetPointerSpeed(std::uint32_t speed) override {
        if ((PointerSupport() & kPointerSpeedSetting) == 0) return false;
        const std::lock_guard lock(mutex_);
        return mouse_.Set(kSpeedKey, g_variant_new_double(LibinputPointerSpeed(speed)));
    }

    bool SetPointerPrecision(std::uint32_t precision) override {
        if (precision > 1 || (PointerSupport() & kPointerPrecisionSetting) == 0) return false;
        const std::lock_guard lock(mutex_);
        return mouse_.Set(kAccelProfileKey, g_variant_new_string(AccelProfileName(precision == 1)));
    }

    bool SetDoubleClickTime(std::uint32_t ms) override {
        if ((PointerSupport() & kDoubleClickTimeSetting) == 0) return false;
        const std::lock_guard lock(mutex_);
        const auto held = std::min<std::uint32_t>(ms, std::numeric_limits<gint32>::max());
        return mouse_.Set(kDoubleClickKey, g_variant_new_int32(static_cast<gint32>(held)));
    }

private:
    UserKeyRepeat ReadRepeat(bool userOnly) const {
        UserKeyRepeat read;
        const CVariant interval(keyboard_.Value(kRepeatIntervalKey, userOnly));
        if (interval.Is("u"))
            read.repeat = KeyRepeatFromIntervalMs(ClampToInt(g_variant_get_uint32(interval.Get())));
        const CVariant delay(keyboard_.Value(kDelayKey, userOnly));
        if (delay.Is("u")) read.delay = KeyRepeatDelayFromMs(ClampToInt(g_variant_get_uint32(delay.Get())));
        return read;
    }

    PointerSettings ReadMouse(bool userOnly) const {
        const std::uint32_t support = PointerSupport();
        PointerSettings read;
        if (support & kPointerSpeedSetting) {
            const CVariant speed(mouse_.Value(kSpeedKey, userOnly));
            if (speed.Is("d")) read.speed = PointerSpeedFromLibinput(g_variant_get_double(speed.Get()));
        }
        if (support & kPointerPrecisionSetting) {
            const CVariant profile(mouse_.Value(kAccelProfileKey, userOnly));
            if (profile.Is("s"))
                read.precision = PrecisionFromAccelProfile(g_variant_get_string(profile.Get(), nullptr));
        }
        if (support & kDoubleClickTimeSetting) {
            const CVariant ms(mouse_.Value(kDoubleClickKey, userOnly));
            // A time of zero or less is none the page could show.
            if (ms.Is("i") && g_variant_get_int32(ms.Get()) > 0)
                read.doubleClickMs = static_cast<std::uint32_t>(g_variant_get_int32(ms.Get()));
        }
        return read;
    }

    static int ClampToInt(guint32 value) {
        return static_cast<int>(std::min<guint32>(value, std::numeric_limits<int>::max()));
    }

    GSettingsSchemaSource* source_;
    CSchemaSettings keyboard_;
    CSchemaSettings mouse_;
    // The pages and the pointer workers call from different threads.
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<IInputSettings> MakeGnomeInputSettings(const std::string& schemaDir) {
    return std::make_unique<CGnomeInputSettings>(schemaDir);
}

}  // namespace r88
