#pragma once
// A private session bus for the tests of the desktop settings: its own
// dbus-daemon, gone with the object, so nothing reaches the user's session.
#include <string>

#include "tests/platform/announcing_child.h"

namespace r88 {

class CPrivateSessionBus {
public:
    CPrivateSessionBus()
        : daemon_({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                   std::string("--print-address=") + CAnnouncingChild::kFdMark}) {}

    const std::string& Address() const { return daemon_.Line(); }
    const std::string& Why() const { return daemon_.Why(); }

private:
    CAnnouncingChild daemon_;
};

}  // namespace r88
