#pragma once
// What the user's changes on a page's lighting panel do: every change
// becomes a new light state of the page's device, which is stored in its
// profile, saved, applied and written to the device.
#include <QSize>
#include <QString>
#include <optional>

#include "profile/profile_records.h"
#include "ui/notify.h"

namespace r88 {

class COrvaneUSBDevice;

// Whether n is one of the lighting panel's notifications (or the end of a
// selection on a device picture), whichever page sent it.
bool IsLightPanelNotification(const ui::Notification& n);

// Handles n for `page` when it is a lighting notification and says whether
// it was. Only the page's own panel changes its lighting (a selection only
// from its own picture); any other lighting notification is taken and
// changes nothing. screen is the size handed to WriteSettings.
bool HandleLightPanelNotification(const ui::Notification& n, COrvaneUSBDevice& page, QSize screen);

// A light state set from outside the panel (the session bus): stored,
// saved, applied and written to the device as the panel's own changes are,
// and the device's panel shows it.
void SetLightStateAsPanel(COrvaneUSBDevice& device, const LightState& state, QSize screen);

// The value a colour box's text gives: decimal digits, above 255 read as
// 255; none for anything else (empty, signs, letters).
std::optional<int> ColourBoxValue(const QString& text);

}  // namespace r88
