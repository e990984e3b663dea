#pragma once
// What the keyboard's settings tab asks of the page it sits on: the page
// holds the profile's system settings, saves the profile and writes the
// settings record to the keyboard.
#include "profile/profile_records.h"

namespace r88 {

class IKeyboardSystemPage {
public:
    virtual ~IKeyboardSystemPage() = default;
    // The page's present values ("SystemStages").
    virtual KeyboardSystemSettings SystemSettings() const = 0;
    // The values become `settings`: stored in the page and the profile
    // document, which is saved; with `toKeyboard` the settings record is then
    // written to the keyboard (report rate and the three switches; the repeat
    // values never go to the keyboard).
    virtual void ChangeSystemSettings(const KeyboardSystemSettings& settings, bool toKeyboard) = 0;
};

}  // namespace r88
