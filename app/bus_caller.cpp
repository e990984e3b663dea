/*
 * Asks the bus daemon which uid owns the caller's name; refuses when there is no daemon interface,
 * the reply is invalid or the uid is not this process's.
 */
#include "app/bus_caller.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace r88 {

bool CallerIsOurUser(const QDBusConnection& bus, const QDBusMessage& call) {
    QDBusConnectionInterface* daemon = bus.interface();
    if (daemon == nullptr) return false;
    const QDBusReply<uint> uid = daemon->serviceUid(call.service());
    return uid.isValid() && uid.value() == static_cast<uint>(::getuid());
}

}  // namespace r88
