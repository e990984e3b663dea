#pragma once
// The running program on the user's session bus: the name com.vantiro.r88,
// the object /com/vantiro/r88 (interface com.vantiro.r88.Program) with the
// connected devices and the run's simulation, and one object per connected
// device (device_bus_object.h), made when the device connects and removed
// when it goes. A name another process holds is not fought over: the
// program runs on without it.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "platform/program_bus_names.h"

namespace r88 {

class CMainWnd;
class COrvaneUSBDevice;
class CDeviceBusObject;

// One entry of Devices(): (object path, kind, name, HID path, firmware).
struct BusDeviceEntry {
    QDBusObjectPath object;
    QString kind;
    QString name;
    QString path;
    QString firmware;
};
QDBusArgument& operator<<(QDBusArgument& argument, const BusDeviceEntry& entry);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusDeviceEntry& entry);

class CProgramBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.vantiro.r88.Program")
public:
    static constexpr const char* kService = kProgramBusName;
    static constexpr char kPath[] = "/com/vantiro/r88";
    static constexpr char kDevicePathPrefix[] = "/com/vantiro/r88/devices/";

    // `stateFolder`: the emulated devices' --sim-state folder ("" none).
    CProgramBus(CMainWnd& wnd, QDBusConnection bus, bool simulate, const QString& stateFolder);
    ~CProgramBus() override;

    // Puts the objects on the bus and asks for the name. False, with
    // Problem() saying why, when there is no bus or another process holds
    // the name (the objects are then taken off again).
    bool Start();
    QString Problem() const { return problem_; }

    // The object of a connected device, or nullptr.
    CDeviceBusObject* ObjectOf(const COrvaneUSBDevice* device) const;

public slots:
    QList<r88::BusDeviceEntry> Devices();
    bool Simulation(QString& stateFolder);

signals:
    void DeviceAdded(const QDBusObjectPath& device, const QString& kind, const QString& name);
    void DeviceRemoved(const QDBusObjectPath& device, const QString& kind);

private:
    void OnConnection(COrvaneUSBDevice& device, bool connected);
    void OnConnectionRead(COrvaneUSBDevice& device);
    void Stop();

    CMainWnd& wnd_;
    QDBusConnection bus_;
    bool simulate_;
    QString stateFolder_;  // canonical
    QString problem_;
    bool started_ = false;
    int counted_ = 0;  // device objects made in this run
    std::map<const COrvaneUSBDevice*, std::unique_ptr<CDeviceBusObject>> objects_;
    // Objects of devices that went: they answer UnknownDevice until the run ends.
    std::vector<std::unique_ptr<CDeviceBusObject>> gone_;
};

}  // namespace r88

Q_DECLARE_METATYPE(r88::BusDeviceEntry)
