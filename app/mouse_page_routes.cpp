/*
 * Routes a notification from the selected mouse's page. The key-assignment panel gets it first.
 * Next, the pointer entering "key_2" resets that button's look. Last, a click on a picture button
 * that PictureIndex matches to "key_" and a valid key index is handled. Anything else returns
 * false and is left to the other routes.
 */
#include "app/mouse_page_routes.h"

#include <QAbstractButton>

#include "device/usb_device_core.h"
#include "keyboard/qt/key_set_control_ui.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "ui/controls/device_key_button_ui.h"

namespace r88 {

namespace {
constexpr char kKeyPrefix[] = "key_";
constexpr char kWheelButton[] = "key_2";

bool RouteButtonClick(COrvaneMouseDevice& mouse, const QString& name) {
    // PictureIndex checks the name against the prefix and the mouse's key count, so only an index
    // below GetKeyCount() comes back.
    const std::optional<size_t> key =
        PictureIndex(name.toStdString(), kKeyPrefix, static_cast<size_t>(mouse.GetKeyCount()));
    if (!key) return false;
    // Only the key tab gives a click on the picture a meaning.
    if (mouse.GetFunctionTab() == COrvaneMouseDevice::kKeyTab) mouse.SelectKey(static_cast<int>(*key));
    // The click counts as taken on every tab, so a picture click never reaches a later route, even
    // when it selects nothing.
    return true;
}

// The wheel button loses its pressed and hovered look when the pointer
// enters it, and is drawn again.
void ResetButtonState(QWidget* button) {
    if (auto* b = qobject_cast<QAbstractButton*>(button)) b->setDown(false);
    button->setAttribute(Qt::WA_UnderMouse, false);
    if (auto* key = qobject_cast<ui::CDeviceKeyButtonUI*>(button))
        key->Refresh();
    else
        button->update();
}
}  // namespace

bool RouteMousePage(const ui::Notification& n, COrvaneUSBDevice* selected) {
    auto* mouse = qobject_cast<COrvaneMouseDevice*>(selected);
    // PageOf finds the page that owns the sender. A notification from another device's page, or
    // any notification while a non-mouse is selected, goes on to other routes.
    if (mouse == nullptr || COrvaneUSBDevice::PageOf(n.sender) != mouse) return false;
    // The panel sees the notification first, so its own controls win over the name checks below.
    if (CKeySetControlUI* panel = mouse->KeySetPanel(); panel != nullptr && panel->HandleNotification(n))
        return true;
    const QString name = n.SenderName();
    // The name match ignores case.
    if (n.type == ui::event::kMouseEnter &&
        name.compare(QLatin1String(kWheelButton), Qt::CaseInsensitive) == 0) {
        ResetButtonState(n.sender);
        return true;
    }
    if (n.type == ui::event::kClick) return RouteButtonClick(*mouse, name);
    return false;
}

}  // namespace r88
