/*
 * Puts an object on a D-Bus connection: its scriptable slot hands a reported focused application
 * to the profile switcher, and its Enabled property mirrors the switcher's. A call passes three
 * checks in order before the switcher sees it: it must arrive over D-Bus, come from a sender with
 * this process's UID (cached by unique name), and carry a valid name.
 */
#include "app/focus_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <unistd.h>

#include "app/focus_profile_switcher.h"
#include "profile/focus_rules.h"

namespace r88 {

namespace {
// Enough for every script of a session; a caller beyond it is asked about again.
constexpr qsizetype kCallersKept = 256;
}  // namespace

CFocusBus::CFocusBus(CFocusProfileSwitcher& switcher, QObject* parent) : QObject(parent), switcher_(switcher) {}

CFocusBus::~CFocusBus() {
    if (!connectionName_.isEmpty())
        QDBusConnection(connectionName_).unregisterObject(QString::fromLatin1(kPath));
}

bool CFocusBus::Register(QDBusConnection connection) {
    if (!connection.isConnected()) return false;
    if (!connection.registerObject(QString::fromLatin1(kPath), this,
                                   QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportAllProperties))
        return false;
    connectionName_ = connection.name();
    return true;
}

bool CFocusBus::Enabled() const {
    return switcher_.Enabled();
}

bool CFocusBus::CallerIsThisUser() {
    const QString caller = message().service();
    if (const auto known = callers_.constFind(caller); known != callers_.constEnd()) return *known;
    QDBusConnectionInterface* bus = connection().interface();
    // With no bus interface, or a failed query, the reply stays invalid, so the caller counts as
    // not ours and is cached that way.
    const QDBusReply<uint> uid = bus != nullptr ? bus->serviceUid(caller) : QDBusReply<uint>();
    const bool ours = uid.isValid() && uid.value() == static_cast<uint>(getuid());
    if (callers_.size() >= kCallersKept) callers_.clear();
    callers_.insert(caller, ours);
    return ours;
}

void CFocusBus::ReportFocus(const QString& application) {
    // message() and connection() only mean something inside a D-Bus call, so a direct C++ call is
    // dropped here.
    if (!calledFromDBus()) return;
    if (!CallerIsThisUser()) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only this user's programs may report the focus"));
        return;
    }
    const QByteArray name = application.toUtf8();
    if (!ValidApplicationName(std::string_view(name.constData(), static_cast<std::size_t>(name.size())))) {
        sendErrorReply(QString::fromLatin1(kInvalidArgument),
                       QStringLiteral("the application name is longer than 256 bytes or holds control characters"));
        return;
    }
    switcher_.ReportFromScript(name.toStdString());
}

}  // namespace r88
