/*
 * Shows a device's power record on its power panel: the level as text and an inverted bar, a
 * wireless logo for mice, a charge-state picture and, for mouse pads, the phone's kind. Child
 * widgets are found by object name on first use and kept in QPointer slots. Pictures named in
 * file='...' attributes map to SVGs in the skin's common folder and are loaded again only when the
 * attribute changes.
 */
#include "device/qt/mp_device_power_ui.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cstring>

#include "device/device_tables.h"
#include "ui/find_control.h"
#include "ui/skin_resources.h"
#include "ui/texts.h"

namespace r88 {

namespace {
// A phone kind's tooltip text id and the image attribute of its picture.
struct PhoneKind {
    const char* id;
    const char* image;
};
// By record byte 5; index 0 is "no phone".
constexpr std::array<PhoneKind, 4> kPhones = {{
    {"Phone_type_no_device", "file='power/Phone_type_no_device.png'"},
    {"Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
    {"Phone_type_samsung", "file='power/Phone_type_samsung.png'"},
    {"Phone_type_other", "file='power/Phone_type_other.png'"},
}};
}  // namespace

CMpDevicePowerUI::CMpDevicePowerUI(QWidget* parent) : QWidget(parent) {}

void CMpDevicePowerUI::SetKind(int type) {
    type_ = type;
}

template <class T>
T* CMpDevicePowerUI::Sub(QPointer<T>& slot, const char* name) {
    // A null slot, whether never found or the widget since deleted, triggers a new search on the
    // next call.
    if (slot.isNull()) slot = ui::FindControl<T>(this, QString::fromLatin1(name));
    return slot.data();
}

void CMpDevicePowerUI::SetPowerKind(int k) {
    // Power kind 0 hides the whole panel.
    if (QWidget* whole = Sub(layout_, "device_power_Layout")) whole->setVisible(k != 0);
}

QString CMpDevicePowerUI::PicturePath(const QString& imageAttribute) {
    // The skin draws its pictures as SVG; the design names stay as they are.
    static const QRegularExpression file(QStringLiteral("file='([^']*)'"));
    // Example: "file='power/powered.png'" captures "power/powered.png". Cutting at its last dot
    // gives "power/powered", which becomes <skin folder>common/power/powered.svg. An attribute
    // without the pattern gives an empty path.
    const QRegularExpressionMatch m = file.match(imageAttribute);
    if (!m.hasMatch()) return {};
    QString name = m.captured(1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) name.truncate(dot);
    return ui::CSkinResources::Instance().Folder() + QStringLiteral("common/") + name +
           QStringLiteral(".svg");
}

void CMpDevicePowerUI::ShowImage(QLabel* label, const QString& imageAttribute) {
    // The record is polled every few seconds; the picture is loaded only when it changes.
    if (label->property(kImageProperty).toString() == imageAttribute && !label->pixmap().isNull()) return;
    // A null pixmap, such as from a missing file, lets the next poll try again.
    label->setProperty(kImageProperty, imageAttribute);
    label->setPixmap(QPixmap(PicturePath(imageAttribute)));
}

void CMpDevicePowerUI::ShowPowerStatus(const std::uint8_t* record, std::size_t length) {
    std::array<std::uint8_t, kRecordSize> r{};
    // A null or short record reads as zeros past what was given, and a longer one is cut to
    // kRecordSize.
    if (record != nullptr) std::memcpy(r.data(), record, std::min(length, kRecordSize));

    QLabel* value = Sub(value_, "device_power_value");
    QLabel* logo = Sub(wirelessLogo_, "device_wuxian_logo");
    QProgressBar* progress = Sub(progress_, "device_Power_progress");
    QLabel* status = Sub(status_, "device_power_status");
    QLabel* phone = Sub(phone_, "device_phone_type");
    // If any of the five children is missing, nothing is shown.
    if (value == nullptr || logo == nullptr || progress == nullptr || status == nullptr || phone == nullptr)
        return;

    const int level = r[0];
    // The bar fills inversely: level 30 sets 70, clamped into the bar's range.
    progress->setValue(std::clamp(100 - level, progress->minimum(), progress->maximum()));
    ui::SetPlainText(value, QStringLiteral("%1%2").arg(level).arg(QLatin1Char('%')));

    const bool wireless = r[3] != 0;
    if (type_ == kDeviceMouse) logo->setVisible(wireless);

    switch (r[1]) {
        case 0:
            progress->show();
            ShowImage(status, QStringLiteral("file='power/powered.png'"));
            break;
        case 1:
            if (wireless) {
                progress->hide();
                ShowImage(status, QStringLiteral("file='power/wuxian_powering.png'"));
            } else {
                progress->show();
                ShowImage(status, QStringLiteral("file='power/powering.png'"));
            }
            break;
        case 2:
            progress->show();
            ShowImage(status, QStringLiteral("file='power/power.png'"));
            break;
        default:
            break;  // an unknown state leaves bar and picture as they were
    }

    if (type_ == kDeviceMousePad) {
        // Phone kinds above 3 show as no phone.
        const PhoneKind& p = kPhones[r[5] <= 3 ? r[5] : 0];
        phone->setProperty("toolTipId", QString::fromLatin1(p.id));
        ui::ResolveTexts(phone);
        ShowImage(phone, QString::fromLatin1(p.image));
    }
}

}  // namespace r88
