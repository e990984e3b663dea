// What the mouse page does with its controls' notifications: its panels
// (shooting assist, settings tab, pointer tab, key assignment), the buttons
// of its picture (selected for assignment on the key tab), and the pointer
// entering the wheel button.
#include <QAbstractButton>

#include "device/usb_device_core.h"
#include "keyboard/qt/key_set_control_ui.h"
#include "mouse/qt/orvane_mouse_device.h"
#include "mouse/qt/shoot_control_ui.h"
#include "profile/profile_tabs.h"
#include "ui/control_names.h"
#include "ui/controls/device_key_button_ui.h"

namespace r88 {

namespace {
constexpr char kKeyPrefix[] = "key_";
constexpr char kWheelButton[] = "key_2";

bool HandleButtonClick(COrvaneMouseDevice& mouse, const QString& name) {
    const std::optional<size_t> key =
        PictureIndex(name.toStdString(), kKeyPrefix, static_cast<size_t>(mouse.GetKeyCount()));
    if (!key) return false;
    // Only the key tab gives a click on the picture a meaning.
    if (mouse.GetFunctionTab() == kKeyTab) mouse.SelectKey(static_cast<int>(*key));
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

bool COrvaneMouseDevice::HandlePageNotification(const ui::Notification& n) {
    // The shared panels first, then the page's own.
    if (COrvaneUSBDevice::HandlePageNotification(n) || PanelTook(findChild<CShootControlUI*>(), n) ||
        PanelTook(SettingsPanel(), n) ||
        PanelTook(PointerPanel(), n) || PanelTook(KeySetPanel(), n))
        return true;
    const QString name = n.SenderName();
    if (n.type == ui::event::kMouseEnter && ui::IsControl(name, kWheelButton)) {
        ResetButtonState(n.sender);
        return true;
    }
    if (n.type == ui::event::kClick) return HandleButtonClick(*this, name);
    return false;
}

}  // namespace r88
