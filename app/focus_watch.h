#pragma once
// Where the switcher learns which application has the focus.
#include <functional>

#include "profile/focus_rules.h"

namespace r88 {

class IFocusWatch {
public:
    using Report = std::function<void(const FocusedApplication&)>;
    virtual ~IFocusWatch() = default;
    // Reports the application focused now, then each change, on the UI
    // thread, until destroyed. False when the source cannot be read.
    virtual bool Start(Report report) = 0;
};

}  // namespace r88
