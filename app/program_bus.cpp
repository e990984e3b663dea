/*
 * Puts the running program on the session bus. Start exports the program object, asks for the
 * service name, then hooks the device manager's connection observer and each page's connectionRead
 * signal. A device gets its own bus object at a new numbered path once its connection has been
 * read and its command channel is open. On disconnect that object is detached, kept in gone_, and
 * announced as removed. Devices and Simulation answer only callers of the same user. Stop, which
 * the destructor also runs, undoes Start.
 */
#include "app/program_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QFileInfo>

#include "app/bus_caller.h"
#include "app/device_bus_object.h"
#include "app/device_manager.h"
#include "app/main_wnd.h"
#include "device/qt/device_option_ui.h"
#include "device/qt/orvane_usb_device.h"
#include "platform/program_bus_names.h"

namespace r88 {

// Writes the entry as one D-Bus structure of five fields. The order here must match operator>> and
// the order callers unpack: object path, kind, name, HID path, firmware.
QDBusArgument& operator<<(QDBusArgument& argument, const BusDeviceEntry& entry) {
    argument.beginStructure();
    argument << entry.object << entry.kind << entry.name << entry.path << entry.firmware;
    argument.endStructure();
    return argument;
}

// Reads the fields back in the same order operator<< wrote them.
const QDBusArgument& operator>>(const QDBusArgument& argument, BusDeviceEntry& entry) {
    argument.beginStructure();
    argument >> entry.object >> entry.kind >> entry.name >> entry.path >> entry.firmware;
    argument.endStructure();
    return argument;
}

CProgramBus::CProgramBus(CMainWnd& wnd, QDBusConnection bus, bool simulate, const QString& stateFolder)
    : wnd_(wnd), bus_(std::move(bus)), simulate_(simulate) {
    // The signals carry object paths.
    qRegisterMetaType<QDBusObjectPath>();
    // Registering both the struct and its list lets Devices() return an array of structures.
    // Without it the reply could not be marshalled.
    qDBusRegisterMetaType<BusDeviceEntry>();
    qDBusRegisterMetaType<QList<BusDeviceEntry>>();
    // Resolves links and relative parts. A folder that does not exist gives an empty string, so
    // Simulation then hands back "".
    if (!stateFolder.isEmpty()) stateFolder_ = QFileInfo(stateFolder).canonicalFilePath();
}

// Stop returns at once when Start never succeeded, so destroying an unstarted object touches
// nothing on the bus.
CProgramBus::~CProgramBus() { Stop(); }

bool CProgramBus::Start() {
    if (!bus_.isConnected()) {
        problem_ = QStringLiteral("no session bus");
        return false;
    }
    // The object is exported before the name is requested, so it can answer as soon as the name is
    // visible.
    if (!bus_.registerObject(QString::fromLatin1(kPath), this,
                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        problem_ = QStringLiteral("%1 is taken on the session bus").arg(QLatin1String(kPath));
        return false;
    }
    // Another process's name is left to it.
    if (!bus_.registerService(QString::fromLatin1(kService))) {
        problem_ = QStringLiteral("another process holds the name %1").arg(QLatin1String(kService));
        // Takes the export back, so a failed Start leaves nothing registered. started_ stays
        // false, so Stop will not run later.
        bus_.unregisterObject(QString::fromLatin1(kPath));
        return false;
    }
    started_ = true;
    // Set only after both registrations succeed. From here on, disconnects reach OnConnection.
    wnd_.Devices().SetConnectionObserver(
        [this](COrvaneUSBDevice& device, bool connected) { OnConnection(device, connected); });
    // Covers devices connected before Start. Each gets a connectionRead link, and one already read
    // (its light frame timer runs) is announced now, because its signal has already passed.
    for (const CDeviceManager::Page& p : wnd_.Devices().Pages()) {
        if (!p.device) continue;
        COrvaneUSBDevice* device = p.device.data();
        connect(device, &COrvaneUSBDevice::connectionRead, this, [this, device] { OnConnectionRead(*device); });
        // Read already: the first frame timer runs once the connection read is done.
        if (p.item && p.item->IsVisibleItem() && p.item->TimerActive(CDeviceOptionUI::kTimerLightFrame))
            OnConnectionRead(*device);
    }
    return true;
}

void CProgramBus::Stop() {
    if (!started_) return;
    started_ = false;
    wnd_.Devices().SetConnectionObserver(nullptr);
    for (const CDeviceManager::Page& p : wnd_.Devices().Pages())
        if (p.device) disconnect(p.device, nullptr, this, nullptr);
    // Live and gone objects are taken off the bus before the containers that own them are cleared.
    for (auto& [device, object] : objects_) bus_.unregisterObject(object->ObjectPath());
    for (auto& object : gone_) bus_.unregisterObject(object->ObjectPath());
    objects_.clear();
    gone_.clear();
    bus_.unregisterService(QString::fromLatin1(kService));
    bus_.unregisterObject(QString::fromLatin1(kPath));
}

void CProgramBus::OnConnection(COrvaneUSBDevice& device, bool connected) {
    // A connection is announced once it has been read (OnConnectionRead).
    if (connected) return;
    // A disconnect of a device that never got an object (not yet read, or its registration failed)
    // is ignored.
    const auto known = objects_.find(&device);
    if (known == objects_.end()) return;
    const QDBusObjectPath path(known->second->ObjectPath());
    const QString kind = known->second->Kind();
    // Path and kind are copied first because the signal needs them after the map entry is erased.
    // The object lives on in gone_, so its path keeps answering.
    known->second->Detach();
    gone_.push_back(std::move(known->second));
    objects_.erase(known);
    emit DeviceRemoved(path, kind);
}

void CProgramBus::OnConnectionRead(COrvaneUSBDevice& device) {
    // Nothing is made before Start or after Stop, nor for a closed command channel. A repeated
    // connectionRead for a device that already has an object adds no duplicate.
    if (!started_ || !device.IsCommandOpen() || objects_.count(&device) != 0) return;
    // Numbered per connection and never reused within the run: a path a
    // caller holds never names a device that came later.
    const QString path = QLatin1String(kDevicePathPrefix) + QString::number(++counted_);
    auto object = std::make_unique<CDeviceBusObject>(wnd_, device, path);
    // On failure the unique_ptr drops the object and nothing is announced. A later connectionRead
    // of the same device tries again with a new number.
    if (!bus_.registerObject(path, object.get(),
                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                 QDBusConnection::ExportAllProperties))
        return;
    // The reference is taken before the move, because object is empty afterwards.
    CDeviceBusObject& added = *object;
    objects_.emplace(&device, std::move(object));
    emit DeviceAdded(QDBusObjectPath(path), added.Kind(), added.Name());
}

// Looked up by device pointer. A device with no announced object, or a null pointer, gives
// nullptr.
CDeviceBusObject* CProgramBus::ObjectOf(const COrvaneUSBDevice* device) const {
    const auto found = objects_.find(device);
    return found != objects_.end() ? found->second.get() : nullptr;
}

QList<BusDeviceEntry> CProgramBus::Devices() {
    QList<BusDeviceEntry> list;
    // connection() and message() come from QDBusContext and describe the call being served. After
    // sendErrorReply the returned empty list is not sent.
    if (!CallerIsOurUser(connection(), message())) {
        sendErrorReply(QLatin1String(kBusErrorAccessDenied), QStringLiteral("calls are taken from this user only"));
        return list;
    }
    // The strip's order.
    for (const CDeviceManager::Page& p : wnd_.Devices().Pages()) {
        // Pages with no device, or not yet read, or whose device went, are left out, so the list
        // holds only announced devices.
        const CDeviceBusObject* object = ObjectOf(p.device.data());
        if (object == nullptr) continue;
        list.append({QDBusObjectPath(object->ObjectPath()), object->Kind(), object->Name(), object->Path(),
                     object->Firmware()});
    }
    return list;
}

bool CProgramBus::Simulation(QString& stateFolder) {
    if (!CallerIsOurUser(connection(), message())) {
        sendErrorReply(QLatin1String(kBusErrorAccessDenied), QStringLiteral("calls are taken from this user only"));
        return false;
    }
    // Filled through the reference parameter, which Qt's D-Bus exports as a second output argument
    // beside the boolean.
    stateFolder = stateFolder_;
    return simulate_;
}

}  // namespace r88
