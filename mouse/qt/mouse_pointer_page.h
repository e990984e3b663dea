#pragma once
// What the mouse page's pointer tab asks of the page it sits on: the page
// holds the profile's system settings and saves the profile. The pointer
// values never go to the mouse itself.
#include "profile/profile_records.h"

namespace r88 {

class IMousePointerPage {
public:
    virtual ~IMousePointerPage() = default;
    // The profile's present system settings ("SystemStages", "ReportStages",
    // "HeightStages").
    virtual MouseSystemSettings PointerSystemSettings() = 0;
    // The values become `settings`: stored in the profile document, which is saved.
    virtual void ChangePointerSettings(const MouseSystemSettings& settings) = 0;
};

}  // namespace r88
