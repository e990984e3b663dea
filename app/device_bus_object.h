#pragma once
// One connected device on the session bus (/com/vantiro/r88/devices/N,
// interface com.vantiro.r88.Device): its identity, its profiles, and the
// calls that act on it. Each call runs the window's own code on the UI
// thread (the profile bar's selection flow, the lighting panel's changes,
// the page's macro write); calls that reach the device are queued per device
// and answered when the device has been written (a delayed reply), with the
// command function that failed when it did not take it. The settings read
// runs on a thread of its own on the device's channel.
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <string>
#include <thread>

#include "app/bus_call_queue.h"

namespace r88 {

class CMainWnd;
class COrvaneUSBDevice;

class CDeviceBusObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.vantiro.r88.Device")
    Q_PROPERTY(QString Kind READ Kind)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString Path READ Path)
    Q_PROPERTY(QString Firmware READ Firmware)
public:
    CDeviceBusObject(CMainWnd& wnd, COrvaneUSBDevice& device, QString objectPath, QObject* parent = nullptr);
    // Answers the calls still waiting and waits for a running settings
    // read (the program ends, or its bus interface does).
    ~CDeviceBusObject() override;

    // "keyboard", "mouse" (by cable or through its receiver), "mousepad", "headset".
    QString Kind() const;
    // The name the strip shows, in English.
    QString Name() const;
    // The command interface's path ("" while it is not open).
    QString Path() const;
    // The device's firmware version as the USB device reports it ("" when unknown).
    QString Firmware() const;

    QString ObjectPath() const { return objectPath_; }
    COrvaneUSBDevice* Device() const { return device_; }
    // The device went: the object stays on the bus (its path is never given
    // to another device) and answers every call with UnknownDevice.
    void Detach();

public slots:
    // The names in the drop-down's order; `current` gets the current one.
    QStringList Profiles(QString& current);
    QStringList SelectProfile(const QString& name);
    QStringList ApplyProfile(const QString& file);
    QString ReadSettings();
    QStringList WriteMacros();
    QStringList SetLighting(const QVariantMap& changes);

signals:
    void ProfileChanged(const QString& name);

private:
    // The checks every call gets first: our user's caller, the device still
    // there. False with the error sent.
    bool Admit();
    // Queues `work` for this device and answers `call` with what it gives:
    // its lines, or the error it names. Busy when too many wait.
    struct Answer {
        QStringList lines;
        const char* error = nullptr;
        QString message;
    };
    void Queue(std::function<Answer()> work);
    // Errors a queued write meets before it runs.
    bool Unavailable(Answer& answer);
    void NoteCurrentProfile();
    // The device line, then `out`'s lines.
    QStringList LinesWithDevice(const std::string& out) const;
    Answer FailedFromChannel(const std::string& err) const;

    CMainWnd& wnd_;
    QPointer<COrvaneUSBDevice> device_;
    QString objectPath_;
    QString kind_;
    QString name_;
    CBusCallQueue queue_;
    std::string lastProfileId_;
    std::thread reader_;
};

}  // namespace r88
