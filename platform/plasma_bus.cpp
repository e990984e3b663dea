/*
 * Wraps one GDBusConnection, opened in the constructor to the session bus or a given address and
 * used by every call. When the connect fails the connection stays null and every method returns at
 * once. The Notify methods emit broadcast signals with no destination, and the setters send method
 * calls without waiting for the reply. Only PointerDevices blocks: it reads KWin's list of device
 * sysNames, then each device's properties, with a 300 ms timeout and NO_AUTO_START so that a
 * missing KWin is never started.
 */
#include "platform/plasma_bus.h"

#include <gio/gio.h>

#include "platform/trace.h"

namespace r88 {
namespace {

constexpr char kKWinService[] = "org.kde.KWin";
constexpr char kDeviceManagerPath[] = "/org/kde/KWin/InputDevice";
constexpr char kDeviceManagerInterface[] = "org.kde.KWin.InputDeviceManager";
constexpr char kDeviceInterface[] = "org.kde.KWin.InputDevice";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
// KWin answers at once; a missing or stuck one must not hold up the caller.
constexpr int kReplyTimeoutMs = 300;

// KGlobalSettings' change type and category of the mouse settings.
constexpr int kSettingsChanged = 3;
constexpr int kMouseSettings = 0;

// With an explicit address the connection authenticates as a client and registers with the bus, so
// it can reach well-known names such as org.kde.KWin.
GDBusConnection* Connect(const std::string& address) {
    GError* error = nullptr;
    GDBusConnection* c =
        address.empty()
            ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)
            : g_dbus_connection_new_for_address_sync(
                  address.c_str(),
                  static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                  nullptr, nullptr, &error);
    // On failure c is null; Connected() reports this, and every call then returns early.
    if (error != nullptr) {
        TraceF("input settings: no session bus: %s\n", error->message);
        g_error_free(error);
    }
    return c;
}

// For example, "event5" gives "/org/kde/KWin/InputDevice/event5".
std::string DevicePath(const std::string& sysName) {
    return std::string(kDeviceManagerPath) + "/" + sysName;
}

// A property's value from an a{sv} dictionary, or nullptr.
GVariant* Lookup(GVariant* dict, const char* name, const char* type) {
    // Returns a new reference, or nullptr when the key is missing or holds another type; the
    // caller unrefs it.
    return g_variant_lookup_value(dict, name, G_VARIANT_TYPE(type));
}

}  // namespace

CPlasmaBus::CPlasmaBus(const std::string& address) : connection_(Connect(address)) {}

CPlasmaBus::~CPlasmaBus() {
    if (connection_ == nullptr) return;
    // What was sent reaches the bus before the connection goes.
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
}

void CPlasmaBus::NotifyConfigChanged(const std::string& file, const std::string& group,
                                     const std::vector<std::string>& keys) {
    if (connection_ == nullptr) return;
    GVariantBuilder names;
    g_variant_builder_init(&names, G_VARIANT_TYPE("aay"));
    // "^ay" stores each key as a NUL-terminated byte array.
    for (const std::string& key : keys) g_variant_builder_add(&names, "^ay", key.c_str());
    GVariantBuilder groups;
    g_variant_builder_init(&groups, G_VARIANT_TYPE("a{saay}"));
    // The signal carries a single group, holding all the given keys.
    g_variant_builder_add(&groups, "{saay}", group.c_str(), &names);
    // For example, the file "kcminputrc" gives the object path "/kcminputrc".
    const std::string path = "/" + file;
    // The floating tuple from g_variant_new is taken over by the emit call.
    g_dbus_connection_emit_signal(connection_, nullptr, path.c_str(), "org.kde.kconfig.notify",
                                  "ConfigChanged", g_variant_new("(a{saay})", &groups), nullptr);
}

void CPlasmaBus::NotifyMouseSettingsChanged() {
    if (connection_ == nullptr) return;
    g_dbus_connection_emit_signal(connection_, nullptr, "/KGlobalSettings", "org.kde.KGlobalSettings",
                                  "notifyChange", g_variant_new("(ii)", kSettingsChanged, kMouseSettings),
                                  nullptr);
}

void CPlasmaBus::NotifyKeyboardReload() {
    if (connection_ == nullptr) return;
    g_dbus_connection_emit_signal(connection_, nullptr, "/Layouts", "org.kde.keyboard", "reloadConfig",
                                  nullptr, nullptr);
}

std::vector<KWinPointerDevice> CPlasmaBus::PointerDevices() {
    std::vector<KWinPointerDevice> devices;
    if (connection_ == nullptr) return devices;
    // Reads the manager's devicesSysNames property. On a timeout, an error or a reply of another
    // type the result is nullptr and the list stays empty; the error itself is discarded.
    GVariant* names = g_dbus_connection_call_sync(
        connection_, kKWinService, kDeviceManagerPath, kPropertiesInterface, "Get",
        g_variant_new("(ss)", kDeviceManagerInterface, "devicesSysNames"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kReplyTimeoutMs, nullptr, nullptr);
    if (names == nullptr) return devices;
    GVariant* boxed = nullptr;
    g_variant_get(names, "(v)", &boxed);
    // The boxed value may hold any type; anything other than a string array gives no devices.
    if (g_variant_is_of_type(boxed, G_VARIANT_TYPE("as"))) {
        GVariantIter iter;
        const gchar* sysName = nullptr;
        g_variant_iter_init(&iter, boxed);
        // "&s" borrows the string from boxed without copying it; device.sysName makes its own
        // copy.
        while (g_variant_iter_next(&iter, "&s", &sysName)) {
            GVariant* all = g_dbus_connection_call_sync(
                connection_, kKWinService, DevicePath(sysName).c_str(), kPropertiesInterface, "GetAll",
                g_variant_new("(s)", kDeviceInterface), G_VARIANT_TYPE("(a{sv})"),
                G_DBUS_CALL_FLAGS_NO_AUTO_START, kReplyTimeoutMs, nullptr, nullptr);
            // A device that does not answer is skipped, and the rest are still read.
            if (all == nullptr) continue;
            GVariant* dict = g_variant_get_child_value(all, 0);
            // Only devices whose "pointer" is true are kept. Fields that are missing or of another
            // type keep their defaults.
            GVariant* pointer = Lookup(dict, "pointer", "b");
            if (pointer != nullptr && g_variant_get_boolean(pointer)) {
                KWinPointerDevice device;
                device.sysName = sysName;
                if (GVariant* v = Lookup(dict, "name", "s")) {
                    device.name = g_variant_get_string(v, nullptr);
                    g_variant_unref(v);
                }
                if (GVariant* v = Lookup(dict, "vendor", "u")) {
                    device.vendor = g_variant_get_uint32(v);
                    g_variant_unref(v);
                }
                if (GVariant* v = Lookup(dict, "product", "u")) {
                    device.product = g_variant_get_uint32(v);
                    g_variant_unref(v);
                }
                if (GVariant* v = Lookup(dict, "pointerAcceleration", "d")) {
                    device.acceleration = g_variant_get_double(v);
                    g_variant_unref(v);
                }
                if (GVariant* v = Lookup(dict, "pointerAccelerationProfileFlat", "b")) {
                    device.flat = g_variant_get_boolean(v) != FALSE;
                    g_variant_unref(v);
                }
                devices.push_back(std::move(device));
            }
            if (pointer != nullptr) g_variant_unref(pointer);
            g_variant_unref(dict);
            g_variant_unref(all);
        }
    }
    // Released only after the loop, because each sysName points into boxed.
    g_variant_unref(boxed);
    g_variant_unref(names);
    return devices;
}

namespace {
// Properties.Set without waiting for the reply.
void SetDeviceProperty(GDBusConnection* connection, const std::string& sysName, const char* name,
                       GVariant* value) {
    if (connection == nullptr) {
        // With no call to consume it, the floating value is sunk and then released, so it does not
        // leak.
        g_variant_unref(g_variant_ref_sink(value));
        return;
    }
    // No callback is given, so the reply and any error are ignored. The "(ssv)" tuple takes over
    // the floating value.
    g_dbus_connection_call(connection, kKWinService, DevicePath(sysName).c_str(), kPropertiesInterface, "Set",
                           g_variant_new("(ssv)", kDeviceInterface, name, value), nullptr,
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, kReplyTimeoutMs, nullptr, nullptr, nullptr);
}
}  // namespace

void CPlasmaBus::SetPointerAcceleration(const std::string& sysName, double value) {
    SetDeviceProperty(connection_, sysName, "pointerAcceleration", g_variant_new_double(value));
}

void CPlasmaBus::SetPointerFlat(const std::string& sysName, bool flat) {
    // KWin turns the other profile off itself.
    SetDeviceProperty(connection_, sysName,
                      flat ? "pointerAccelerationProfileFlat" : "pointerAccelerationProfileAdaptive",
                      g_variant_new_boolean(TRUE));
}

}  // namespace r88
