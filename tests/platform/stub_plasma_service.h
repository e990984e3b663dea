#pragma once
// A stand-in for Plasma on a private session bus: KWin's input device
// objects (org.kde.KWin, /org/kde/KWin/InputDevice[/<device>]) with the
// properties the program reads and sets, and a listener that records the
// change notices Plasma's services react to. Everything it sees is kept
// as a line ("set event5 pointerAcceleration 0.3", "notice /kcminputrc
// ConfigChanged Keyboard:RepeatRate").
#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace r88 {

class CStubPlasmaService {
public:
    struct Device {
        std::string sysName;
        std::string name;
        std::uint32_t vendor = 0;
        std::uint32_t product = 0;
        bool pointer = true;
        double acceleration = 0;
        bool flat = false;
    };

    // Serves devices on the bus at address; Ready() once it owns KWin's name.
    CStubPlasmaService(const std::string& address, std::vector<Device> devices)
        : devices_(std::move(devices)) {
        thread_ = std::thread([this, address] { Run(address); });
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return started_; });
    }
    ~CStubPlasmaService() {
        {
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, std::chrono::seconds(10), [this] { return started_; });
        }
        if (loop_ != nullptr) {
            GMainLoop* loop = loop_;
            g_main_context_invoke(
                context_,
                [](gpointer l) {
                    g_main_loop_quit(static_cast<GMainLoop*>(l));
                    return G_SOURCE_REMOVE;
                },
                loop);
        }
        thread_.join();
    }
    CStubPlasmaService(const CStubPlasmaService&) = delete;
    CStubPlasmaService& operator=(const CStubPlasmaService&) = delete;

    bool Ready() const {
        const std::lock_guard lock(mutex_);
        return ready_;
    }

    // Waits until at least count lines were seen (at most two seconds).
    std::vector<std::string> Seen(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(2), [this, count] { return seen_.size() >= count; });
        return seen_;
    }
    // What was seen so far, after a short pause for anything still on its way.
    std::vector<std::string> SeenSettled() {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::lock_guard lock(mutex_);
        return seen_;
    }
    void Clear() {
        const std::lock_guard lock(mutex_);
        seen_.clear();
    }
    Device DeviceState(std::size_t n) {
        const std::lock_guard lock(mutex_);
        return devices_.at(n);
    }

private:
    static constexpr char kXml[] = R"(<node>
      <interface name="org.kde.KWin.InputDeviceManager">
        <property name="devicesSysNames" type="as" access="read"/>
      </interface>
      <interface name="org.kde.KWin.InputDevice">
        <property name="sysName" type="s" access="read"/>
        <property name="name" type="s" access="read"/>
        <property name="vendor" type="u" access="read"/>
        <property name="product" type="u" access="read"/>
        <property name="pointer" type="b" access="read"/>
        <property name="pointerAcceleration" type="d" access="readwrite"/>
        <property name="pointerAccelerationProfileFlat" type="b" access="readwrite"/>
        <property name="pointerAccelerationProfileAdaptive" type="b" access="readwrite"/>
      </interface></node>)";

    void Record(std::string line) {
        const std::lock_guard lock(mutex_);
        seen_.push_back(std::move(line));
        changed_.notify_all();
    }

    // The device of an object path, or nullptr for the manager.
    Device* DeviceAt(const char* path) {
        const std::string p(path);
        for (Device& d : devices_)
            if (p == "/org/kde/KWin/InputDevice/" + d.sysName) return &d;
        return nullptr;
    }

    static GVariant* GetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                                 const gchar* name, GError**, gpointer self) {
        auto* stub = static_cast<CStubPlasmaService*>(self);
        const std::lock_guard lock(stub->mutex_);
        const std::string property(name);
        if (property == "devicesSysNames") {
            GVariantBuilder names;
            g_variant_builder_init(&names, G_VARIANT_TYPE("as"));
            for (const Device& d : stub->devices_) g_variant_builder_add(&names, "s", d.sysName.c_str());
            return g_variant_builder_end(&names);
        }
        const Device* d = stub->DeviceAt(path);
        if (d == nullptr) return nullptr;
        if (property == "sysName") return g_variant_new_string(d->sysName.c_str());
        if (property == "name") return g_variant_new_string(d->name.c_str());
        if (property == "vendor") return g_variant_new_uint32(d->vendor);
        if (property == "product") return g_variant_new_uint32(d->product);
        if (property == "pointer") return g_variant_new_boolean(d->pointer);
        if (property == "pointerAcceleration") return g_variant_new_double(d->acceleration);
        if (property == "pointerAccelerationProfileFlat") return g_variant_new_boolean(d->flat);
        if (property == "pointerAccelerationProfileAdaptive") return g_variant_new_boolean(!d->flat);
        return nullptr;
    }

    static gboolean SetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar*,
                                const gchar* name, GVariant* value, GError**, gpointer self) {
        auto* stub = static_cast<CStubPlasmaService*>(self);
        std::string line;
        {
            const std::lock_guard lock(stub->mutex_);
            Device* d = stub->DeviceAt(path);
            if (d == nullptr) return FALSE;
            const std::string property(name);
            char text[64];
            if (property == "pointerAcceleration") {
                d->acceleration = g_variant_get_double(value);
                std::snprintf(text, sizeof text, "%.3g", d->acceleration);
            } else {
                const bool on = g_variant_get_boolean(value) != FALSE;
                if (property == "pointerAccelerationProfileFlat") d->flat = on;
                if (property == "pointerAccelerationProfileAdaptive") d->flat = !on;
                std::snprintf(text, sizeof text, "%s", on ? "true" : "false");
            }
            line = "set " + d->sysName + " " + property + " " + text;
        }
        stub->Record(line);
        return TRUE;
    }

    static void OnSignal(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* member,
                         GVariant* parameters, gpointer self) {
        std::string line = std::string("notice ") + path + " " + member;
        if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(a{saay})"))) {
            GVariantIter* groups = nullptr;
            g_variant_get(parameters, "(a{saay})", &groups);
            const gchar* group = nullptr;
            GVariantIter* keys = nullptr;
            while (g_variant_iter_next(groups, "{&saay}", &group, &keys)) {
                const gchar* key = nullptr;
                while (g_variant_iter_next(keys, "^&ay", &key)) line += std::string(" ") + group + ":" + key;
                g_variant_iter_free(keys);
            }
            g_variant_iter_free(groups);
        } else if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ii)"))) {
            gint32 type = 0;
            gint32 category = 0;
            g_variant_get(parameters, "(ii)", &type, &category);
            line += " " + std::to_string(type) + " " + std::to_string(category);
        }
        static_cast<CStubPlasmaService*>(self)->Record(line);
    }

    void Run(const std::string& address) {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        GDBusConnection* c = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kXml, nullptr);
        std::vector<guint> objects;
        if (c != nullptr && node != nullptr) {
            static const GDBusInterfaceVTable vtable = {nullptr, &GetProperty, &SetProperty, {}};
            objects.push_back(g_dbus_connection_register_object(
                c, "/org/kde/KWin/InputDevice", node->interfaces[0], &vtable, this, nullptr, nullptr));
            for (const Device& d : devices_)
                objects.push_back(
                    g_dbus_connection_register_object(c, ("/org/kde/KWin/InputDevice/" + d.sysName).c_str(),
                                                      node->interfaces[1], &vtable, this, nullptr, nullptr));
            for (const char* interface :
                 {"org.kde.kconfig.notify", "org.kde.KGlobalSettings", "org.kde.keyboard"})
                g_dbus_connection_signal_subscribe(c, nullptr, interface, nullptr, nullptr, nullptr,
                                                   G_DBUS_SIGNAL_FLAGS_NONE, &OnSignal, this, nullptr);
            GVariant* owned = g_dbus_connection_call_sync(
                c, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.kde.KWin", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
                5000, nullptr, nullptr);
            if (owned != nullptr) {
                guint32 reply = 0;
                g_variant_get(owned, "(u)", &reply);
                g_variant_unref(owned);
                const std::lock_guard lock(mutex_);
                ready_ = reply == 1;  // the primary owner
            }
        }
        loop_ = g_main_loop_new(context_, FALSE);
        {
            const std::lock_guard lock(mutex_);
            started_ = true;
            changed_.notify_all();
        }
        g_main_loop_run(loop_);
        for (const guint id : objects) g_dbus_connection_unregister_object(c, id);
        if (node != nullptr) g_dbus_node_info_unref(node);
        if (c != nullptr) {
            g_dbus_connection_close_sync(c, nullptr, nullptr);
            g_object_unref(c);
        }
        g_main_loop_unref(loop_);
        // Callbacks still queued on the context run before it goes.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Device> devices_;
    std::vector<std::string> seen_;
    bool started_ = false;
    bool ready_ = false;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
};

}  // namespace r88
