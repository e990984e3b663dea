#pragma once
// Where the switcher learns which application has the focus.
#include <functional>
#include <optional>

#include "profile/focus_rules.h"

namespace r88 {

class IFocusWatch {
public:
    // Nothing: one of the program's own windows has the focus, which leaves
    // the devices as they are (a user looking at the profile a rule chose
    // keeps it).
    using Report = std::function<void(const std::optional<FocusedApplication>&)>;
    virtual ~IFocusWatch() = default;
    // Reports the application focused now, then each change, on the UI
    // thread, until destroyed. False when the source cannot be read.
    virtual bool Start(Report report) = 0;
};

}  // namespace r88
