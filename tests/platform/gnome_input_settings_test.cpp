// GNOME's input settings through GSettings' in-memory store: values set and
// read back as GNOME keeps them, which values count as the user's, values
// out of range, and schemas or keys the system lacks. The schemas are our
// own copies of the keys the program uses, compiled for the test, and the
// installed ones where the system has them.
#include "platform/gnome_input_settings.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/key_repeat_timing.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

constexpr char kKeyboardSchema[] = R"(
  <schema id="org.gnome.desktop.peripherals.keyboard" path="/org/gnome/desktop/peripherals/keyboard/">
    <key name="repeat" type="b"><default>true</default></key>
    <key name="repeat-interval" type="u"><default>30</default></key>
    <key name="delay" type="u"><default>500</default></key>
  </schema>)";
constexpr char kProfileEnum[] = R"(
  <enum id="test.AccelProfile">
    <value nick="default" value="0"/><value nick="flat" value="1"/><value nick="adaptive" value="2"/>
  </enum>)";
constexpr char kMouseSchema[] = R"(
  <schema id="org.gnome.desktop.peripherals.mouse" path="/org/gnome/desktop/peripherals/mouse/">
    <key name="speed" type="d"><default>0</default></key>
    <key name="accel-profile" enum="test.AccelProfile"><default>'default'</default></key>
    <key name="double-click" type="i"><default>400</default></key>
  </schema>)";
// A mouse schema of an older desktop: no double-click, speed of another type.
constexpr char kOlderMouseSchema[] = R"(
  <schema id="org.gnome.desktop.peripherals.mouse" path="/org/gnome/desktop/peripherals/mouse/">
    <key name="speed" type="i"><default>0</default></key>
    <key name="accel-profile" enum="test.AccelProfile"><default>'default'</default></key>
  </schema>)";

// A folder of compiled schemas; empty Dir() when they cannot be compiled here.
class CCompiledSchemas {
public:
    explicit CCompiledSchemas(const std::string& body) {
        dir_ = fs::temp_directory_path() /
               ("r88-schemas-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "test.gschema.xml") << "<schemalist>" << body << "</schemalist>\n";
        const std::string command = "glib-compile-schemas " + dir_.string() + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) why_ = "glib-compile-schemas is not installed or failed";
    }
    ~CCompiledSchemas() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    CCompiledSchemas(const CCompiledSchemas&) = delete;
    CCompiledSchemas& operator=(const CCompiledSchemas&) = delete;

    std::string Dir() const { return why_.empty() ? dir_.string() : std::string(); }
    const std::string& Why() const { return why_; }

private:
    static inline int count_ = 0;
    fs::path dir_;
    std::string why_;
};

// GNOME's own side of the settings: what its Settings panel writes and
// reads, on the same in-memory store as the backend.
class CGnomeDesktop {
public:
    CGnomeDesktop(const std::string& dir, const char* schemaId) {
        GSettingsSchemaSource* source =
            dir.empty() ? g_settings_schema_source_ref(g_settings_schema_source_get_default())
                        : g_settings_schema_source_new_from_directory(dir.c_str(), nullptr, TRUE, nullptr);
        GSettingsSchema* schema =
            source != nullptr ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
        if (schema != nullptr) {
            settings_ = g_settings_new_full(schema, nullptr, nullptr);
            // The store lives as long as the process: every test starts from the defaults.
            gchar** keys = g_settings_schema_list_keys(schema);
            for (gchar** key = keys; *key != nullptr; ++key) g_settings_reset(settings_, *key);
            g_strfreev(keys);
            g_settings_schema_unref(schema);
        }
        if (source != nullptr) g_settings_schema_source_unref(source);
    }
    ~CGnomeDesktop() {
        if (settings_ != nullptr) g_object_unref(settings_);
    }
    CGnomeDesktop(const CGnomeDesktop&) = delete;
    CGnomeDesktop& operator=(const CGnomeDesktop&) = delete;

    GSettings* operator->() const { return settings_; }
    GSettings* Get() const { return settings_; }

private:
    GSettings* settings_ = nullptr;
};

class GnomeInputSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Chosen once per process, before the first settings object: the
        // user's real settings are never touched.
        g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    }
};

TEST_F(GnomeInputSettingsTest, KeyRepeatIsGnomesIntervalAndDelayAndOnlyChosenValuesAreTheUsers) {
    const CCompiledSchemas schemas(std::string(kKeyboardSchema) + kProfileEnum + kMouseSchema);
    if (schemas.Dir().empty()) GTEST_SKIP() << schemas.Why();
    const CGnomeDesktop gnome(schemas.Dir(), kGnomeKeyboardSchema);
    ASSERT_NE(gnome.Get(), nullptr);
    auto settings = MakeGnomeInputSettings(schemas.Dir());

    ASSERT_TRUE(settings->Supported());
    // GNOME's defaults (30 ms, 500 ms) are no choice of the user's.
    EXPECT_EQ(settings->ReadKeyRepeat(), (KeyRepeatSettings{31, 1}));
    EXPECT_EQ(settings->ReadUserKeyRepeat(), UserKeyRepeat{});

    // The user sets only the delay in GNOME's panel.
    g_settings_set_uint(gnome.Get(), "delay", 1000);
    EXPECT_EQ(settings->ReadUserKeyRepeat(), (UserKeyRepeat{std::nullopt, 3}));

    settings->SetKeyRepeatRate(7);
    settings->SetKeyRepeatDelay(0);
    EXPECT_EQ(g_settings_get_uint(gnome.Get(), "repeat-interval"),
              static_cast<guint>(KeyRepeatIntervalMs(7)));
    EXPECT_EQ(g_settings_get_uint(gnome.Get(), "delay"), 250u);
    EXPECT_EQ(settings->ReadKeyRepeat(), (KeyRepeatSettings{7, 0}));
    EXPECT_EQ(settings->ReadUserKeyRepeat(), (UserKeyRepeat{7, 0}));

    // Values no profile has read as the nearest ones.
    g_settings_set_uint(gnome.Get(), "repeat-interval", 0);
    g_settings_set_uint(gnome.Get(), "delay", 4000000000u);
    EXPECT_EQ(settings->ReadKeyRepeat(), (KeyRepeatSettings{31, 3}));
}

TEST_F(GnomeInputSettingsTest, PointerSpeedProfileAndDoubleClickGoToGnomesMouseSettings) {
    const CCompiledSchemas schemas(std::string(kKeyboardSchema) + kProfileEnum + kMouseSchema);
    if (schemas.Dir().empty()) GTEST_SKIP() << schemas.Why();
    const CGnomeDesktop gnome(schemas.Dir(), kGnomeMouseSchema);
    ASSERT_NE(gnome.Get(), nullptr);
    auto settings = MakeGnomeInputSettings(schemas.Dir());

    EXPECT_EQ(settings->PointerSupport(),
              kPointerSpeedSetting | kPointerPrecisionSetting | kDoubleClickTimeSetting);
    // "default" is the adaptive profile for a mouse.
    EXPECT_EQ(settings->ReadPointer(), (PointerSettings{10, true, std::nullopt, 400}));
    EXPECT_EQ(settings->ReadUserPointer(), PointerSettings{});

    settings->SetPointerSpeed(13);
    settings->SetPointerPrecision(0);
    settings->SetDoubleClickTime(300);
    settings->SetWheelLines(9);        // GNOME has no such setting
    settings->SetPointerPrecision(2);  // neither off nor on
    EXPECT_DOUBLE_EQ(g_settings_get_double(gnome.Get(), "speed"), 0.3);
    gchar* profile = g_settings_get_string(gnome.Get(), "accel-profile");
    EXPECT_STREQ(profile, "flat");
    g_free(profile);
    EXPECT_EQ(g_settings_get_int(gnome.Get(), "double-click"), 300);
    EXPECT_EQ(settings->ReadUserPointer(), (PointerSettings{13, false, std::nullopt, 300}));

    settings->SetPointerSpeed(0);
    EXPECT_DOUBLE_EQ(g_settings_get_double(gnome.Get(), "speed"), -0.9);
    settings->SetPointerSpeed(25);
    EXPECT_DOUBLE_EQ(g_settings_get_double(gnome.Get(), "speed"), 1.0);

    // What the desktop holds out of range: the nearest speed, no double-click.
    g_settings_set_double(gnome.Get(), "speed", -4.0);
    g_settings_set_string(gnome.Get(), "accel-profile", "default");
    g_settings_set_int(gnome.Get(), "double-click", -5);
    EXPECT_EQ(settings->ReadUserPointer(), (PointerSettings{1, true, std::nullopt, std::nullopt}));
}

TEST_F(GnomeInputSettingsTest, MissingSchemasOrKeysAreUnsupportedAndNeverWritten) {
    struct Case {
        const char* what;
        std::string schemas;
        bool keyRepeat;
        std::uint32_t pointer;
    };
    const Case cases[] = {
        {"no schemas at all", "", false, 0},
        {"no mouse schema", kKeyboardSchema, true, 0},
        {"no keyboard schema", std::string(kProfileEnum) + kMouseSchema, false,
         kPointerSpeedSetting | kPointerPrecisionSetting | kDoubleClickTimeSetting},
        {"an older mouse schema", std::string(kKeyboardSchema) + kProfileEnum + kOlderMouseSchema, true,
         kPointerPrecisionSetting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CCompiledSchemas schemas(c.schemas);
        if (schemas.Dir().empty()) GTEST_SKIP() << schemas.Why();
        auto settings = MakeGnomeInputSettings(schemas.Dir());
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->Supported(), c.keyRepeat);
        EXPECT_EQ(settings->ReadKeyRepeat().has_value(), c.keyRepeat);
        EXPECT_EQ(settings->PointerSupport(), c.pointer);
        // Setting what is missing does not abort and reads nothing back.
        settings->SetKeyRepeatRate(3);
        settings->SetPointerSpeed(3);
        settings->SetDoubleClickTime(300);
        if (!c.keyRepeat) {
            EXPECT_EQ(settings->ReadUserKeyRepeat(), UserKeyRepeat{});
        }
        if ((c.pointer & kPointerSpeedSetting) == 0) {
            EXPECT_FALSE(settings->ReadUserPointer().speed.has_value());
        }
        if ((c.pointer & kDoubleClickTimeSetting) == 0) {
            EXPECT_FALSE(settings->ReadPointer().doubleClickMs.has_value());
        }
    }
    // A folder without compiled schemas.
    EXPECT_FALSE(MakeGnomeInputSettings("/nonexistent-r88-schemas")->Supported());
}

TEST_F(GnomeInputSettingsTest, TheInstalledSchemasHaveTheKeysAsTheProgramUsesThem) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* installed =
        source != nullptr ? g_settings_schema_source_lookup(source, kGnomeMouseSchema, TRUE) : nullptr;
    if (installed == nullptr) GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    g_settings_schema_unref(installed);
    const CGnomeDesktop keyboard({}, kGnomeKeyboardSchema);
    const CGnomeDesktop mouse({}, kGnomeMouseSchema);
    auto settings = MakeGnomeInputSettings();
    EXPECT_TRUE(settings->Supported());
    EXPECT_EQ(settings->PointerSupport(),
              kPointerSpeedSetting | kPointerPrecisionSetting | kDoubleClickTimeSetting);
    settings->SetKeyRepeatDelay(2);
    settings->SetPointerSpeed(5);
    settings->SetPointerPrecision(1);
    EXPECT_EQ(g_settings_get_uint(keyboard.Get(), "delay"), 750u);
    EXPECT_DOUBLE_EQ(g_settings_get_double(mouse.Get(), "speed"), -0.5);
    EXPECT_EQ(settings->ReadUserPointer(), (PointerSettings{5, true, std::nullopt, std::nullopt}));
    EXPECT_EQ(settings->ReadUserKeyRepeat(), (UserKeyRepeat{std::nullopt, 2}));
}

}  // namespace
}  // namespace r88
