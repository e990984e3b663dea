/*
 * Implements IRunningProgram over the session bus with Qt D-Bus. Connect runs at most once and
 * creates a QCoreApplication if there is none. Running, Simulation and Devices each call Connect
 * first and query the program object with a short timeout. The per-device methods go through
 * DeviceCall to the device's object path with a long timeout, and DeviceCall does not call Connect
 * itself. Each reply becomes a ProgramReply holding text or lines and a current name, or an error
 * name and message.
 */
#include "cli/qt/dbus_running_program.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFileInfo>
#include <QVariantMap>
#include <cstdlib>

namespace r88 {
namespace {

// The object path and the two interfaces the program serves on the bus.
const QString kProgramPath = QStringLiteral("/com/vantiro/r88");
const QString kProgramInterface = QStringLiteral("com.vantiro.r88.Program");
const QString kDeviceInterface = QStringLiteral("com.vantiro.r88.Device");
// Questions about the program itself are answered at once.
constexpr int kQuickTimeoutMs = 5000;
// A call that writes to a device is answered when the write is done, after
// the calls waiting before it; a mouse through its receiver is slow.
constexpr int kDeviceTimeoutMs = 180000;

// The bus name comes from kProgramBusName.
QString Service() {
    return QString::fromLatin1(kProgramBusName);
}

std::string Text(const QString& s) {
    return s.toStdString();
}

// A reply's arguments, whether sent as separate out arguments or as one structure.
QVariantList ReplyValues(const QDBusMessage& reply) {
    // Separate out arguments are returned as they are. A single structure, such as (bs), is
    // unpacked into its members in order, so callers index both shapes alike.
    const QVariantList args = reply.arguments();
    if (args.size() != 1 || !args.front().canConvert<QDBusArgument>()) return args;
    const QDBusArgument arg = args.front().value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::StructureType) return args;
    QVariantList values;
    arg.beginStructure();
    while (!arg.atEnd()) values << arg.asVariant();
    arg.endStructure();
    return values;
}

// A list of strings, sent plainly or as a D-Bus argument.
QStringList Strings(const QVariant& value) {
    // A D-Bus string array is demarshalled into the list, and a plain variant is converted
    // directly.
    if (value.canConvert<QDBusArgument>()) {
        QStringList list;
        value.value<QDBusArgument>() >> list;
        return list;
    }
    return value.toStringList();
}

ProgramReply ErrorReply(const QDBusMessage& reply) {
    ProgramReply r;
    r.error = Text(reply.errorName());
    // The bus's own errors (the program went away, no answer in time) read as one plain sentence.
    if (reply.errorName().startsWith(QLatin1String("org.freedesktop.DBus.Error.")))
        r.message = "the application did not answer (" + Text(reply.errorMessage()) + ")";
    else
        r.message = Text(reply.errorMessage());
    // A failed reply with no error name still gets one, so `error` is never empty.
    if (r.error.empty()) r.error = "org.freedesktop.DBus.Error.Failed";
    return r;
}

}  // namespace

// argc is kept by reference and argv as given, because Qt requires both to stay valid for the life
// of the QCoreApplication that Connect may create.
CDBusRunningProgram::CDBusRunningProgram(int& argc, char** argv) : argc_(argc), argv_(argv) {}

CDBusRunningProgram::~CDBusRunningProgram() = default;

bool CDBusRunningProgram::Connect() {
    // The first outcome is cached: after one attempt, even a failed one, later calls return the
    // same answer.
    if (tried_) return connected_;
    tried_ = true;
    // Only a bus this session already has: no bus is started to find out that nothing runs.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A bus counts as present when its address is set and non-empty, or when the runtime folder
    // holds a "bus" entry.
    const bool hasBus = (address != nullptr && *address != '\0') ||
                        (runtime != nullptr && *runtime != '\0' &&
                         QFileInfo(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus")).exists());
    if (!hasBus) return false;
    // The application is owned by this object in `app_`, so it lives as long as this object.
    if (QCoreApplication::instance() == nullptr) app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    connected_ = QDBusConnection::sessionBus().isConnected();
    return connected_;
}

bool CDBusRunningProgram::Running() {
    if (!Connect()) return false;
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (bus == nullptr || !bus->isServiceRegistered(Service()).value()) return false;
    // Only a program of this user is asked to drive this user's devices.
    const QDBusReply<uint> uid = bus->serviceUid(Service());
    // An invalid uid reply, or an owner other than the calling user, gives false.
    return uid.isValid() && uid.value() == ::getuid();
}

QDBusMessage CDBusRunningProgram::Call(const QString& path, const QString& interface, const QString& method,
                                       const QVariantList& arguments, int timeoutMs) {
    QDBusMessage call = QDBusMessage::createMethodCall(Service(), path, interface, method);
    call.setArguments(arguments);
    // The call blocks up to timeoutMs; a timeout comes back as an error message, which callers
    // detect by its type.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs);
}

std::optional<ProgramSimulation> CDBusRunningProgram::Simulation() {
    if (!Connect()) return std::nullopt;
    const QDBusMessage reply =
        Call(kProgramPath, kProgramInterface, QStringLiteral("Simulation"), {}, kQuickTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
    const QVariantList values = ReplyValues(reply);
    // Exactly two values are expected, whether simulated and the state folder; any other shape
    // gives nullopt.
    if (values.size() != 2) return std::nullopt;
    return ProgramSimulation{values[0].toBool(), Text(values[1].toString())};
}

std::optional<std::vector<ProgramDevice>> CDBusRunningProgram::Devices() {
    if (!Connect()) return std::nullopt;
    const QDBusMessage reply =
        Call(kProgramPath, kProgramInterface, QStringLiteral("Devices"), {}, kQuickTimeoutMs);
    // One array of structures (object path, kind, name, path, firmware) is expected; the
    // extraction order must match that layout.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return std::nullopt;
    const QVariant list = reply.arguments().front();
    if (!list.canConvert<QDBusArgument>()) return std::nullopt;
    const QDBusArgument arg = list.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::ArrayType) return std::nullopt;
    std::vector<ProgramDevice> devices;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusObjectPath object;
        QString kind, name, path, firmware;
        arg.beginStructure();
        arg >> object >> kind >> name >> path >> firmware;
        arg.endStructure();
        devices.push_back({Text(object.path()), Text(kind), Text(name), Text(path), Text(firmware)});
    }
    arg.endArray();
    return devices;
}

ProgramReply CDBusRunningProgram::DeviceCall(const std::string& device, const QString& method,
                                             const QVariantList& arguments) {
    const QDBusMessage reply =
        Call(QString::fromStdString(device), kDeviceInterface, method, arguments, kDeviceTimeoutMs);
    // Any non-reply becomes an error reply, with no text or lines.
    if (reply.type() != QDBusMessage::ReplyMessage) return ErrorReply(reply);
    ProgramReply r;
    const QVariantList values = ReplyValues(reply);
    if (!values.isEmpty()) {
        const QVariant& first = values.front();
        // A string first value becomes `text`, as for ReadSettings; any other value is read as a
        // string list into `lines`.
        if (first.typeId() == QMetaType::QString)
            r.text = Text(first.toString());
        else
            for (const QString& line : Strings(first)) r.lines.push_back(Text(line));
    }
    // A second value, when present, becomes `current`.
    if (values.size() > 1) r.current = Text(values[1].toString());
    return r;
}

ProgramReply CDBusRunningProgram::Profiles(const std::string& device) {
    return DeviceCall(device, QStringLiteral("Profiles"), {});
}

ProgramReply CDBusRunningProgram::SelectProfile(const std::string& device, const std::string& name) {
    return DeviceCall(device, QStringLiteral("SelectProfile"), {QString::fromStdString(name)});
}

ProgramReply CDBusRunningProgram::ApplyProfile(const std::string& device, const std::string& file) {
    return DeviceCall(device, QStringLiteral("ApplyProfile"), {QString::fromStdString(file)});
}

ProgramReply CDBusRunningProgram::ReadSettings(const std::string& device) {
    return DeviceCall(device, QStringLiteral("ReadSettings"), {});
}

ProgramReply CDBusRunningProgram::WriteMacros(const std::string& device) {
    return DeviceCall(device, QStringLiteral("WriteMacros"), {});
}

ProgramReply CDBusRunningProgram::SetLighting(const std::string& device, const LightChange& change) {
    // Only the fields the change holds go into the map; the colour is sent as an unsigned integer.
    QVariantMap changes;
    if (change.effect) changes.insert(QStringLiteral("effect"), *change.effect);
    if (change.brightness) changes.insert(QStringLiteral("brightness"), *change.brightness);
    if (change.speed) changes.insert(QStringLiteral("speed"), *change.speed);
    if (change.direction) changes.insert(QStringLiteral("direction"), *change.direction);
    if (change.multicolour) changes.insert(QStringLiteral("multicolour"), *change.multicolour);
    if (change.colour) changes.insert(QStringLiteral("colour"), static_cast<uint>(*change.colour));
    return DeviceCall(device, QStringLiteral("SetLighting"), {changes});
}

}  // namespace r88
