#pragma once
// A private X server for the tests of the desktop settings.
#include <string>

#include "tests/platform/announcing_child.h"

namespace r88 {

// Xvfb on a display it picks itself, reporting the number through a pipe.
// It keeps its settings when a client leaves (-noreset), as a desktop
// session's server does while other clients hold it.
class CPrivateXServer {
public:
    CPrivateXServer()
        : xvfb_({"Xvfb", "-displayfd", CAnnouncingChild::kFdMark, "-nolisten", "tcp", "-noreset"}),
          display_(xvfb_.Line().empty() ? std::string() : ":" + xvfb_.Line()) {}

    const std::string& Display() const { return display_; }
    const std::string& Why() const { return xvfb_.Why(); }

private:
    CAnnouncingChild xvfb_;
    std::string display_;
};

}  // namespace r88
