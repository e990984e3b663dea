#pragma once
// Who may call the program over the session bus: processes of our own user.
// A session bus may be shared with other users (a remote bus, a bus another
// user was let onto); their calls are refused.
#include <QDBusConnection>
#include <QDBusMessage>

namespace r88 {

bool CallerIsOurUser(const QDBusConnection& bus, const QDBusMessage& call);

}  // namespace r88
