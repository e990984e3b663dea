/*
 * Writes each key button's tooltip and marks from the key list: the tooltip pairs the key's
 * default name with the label of its current code, and KeyMarkFor compares that label with the
 * default name to choose the mark.
 */
#include "keyboard/qt/key_buttons.h"

#include "device/qt/orvane_usb_device.h"
#include "keyboard/key_labels.h"
#include "lighting/qt/logo_tool_tip.h"
#include "ui/controls/device_key_button_ui.h"
#include "ui/texts.h"

namespace r88 {

namespace {
std::string Resolve(std::string_view id) {
    return ui::TextOf(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))).toStdString();
}
}  // namespace

void ShowKeyLabels(COrvaneUSBDevice& page, const std::vector<KeyAssignmentPair>& keys,
                   const std::vector<std::string>& macroNames, bool writePending) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ui::CDeviceKeyButtonUI* button = page.KeyButton(static_cast<int>(i));
        if (button == nullptr) continue;
        // A code that yields no label skips the key, leaving its tooltip and marks as they were.
        const std::optional<KeyLabel> label = DeriveKeyLabel(keys[i].current.code, macroNames);
        if (!label) continue;
        const std::string text = KeyLabelText(*label, Resolve);
        const char* defaultId = DefaultKeyName(keys[i].defaults.code);
        // A default code without a name gives an empty default name, which still goes into the
        // tooltip and the mark choice.
        const std::string defaultName = defaultId != nullptr ? Resolve(defaultId) : std::string();
        CLogoToolTip::For(button)->Set(QString::fromStdString(defaultName),
                                       ui::TextOf(QStringLiteral("Key_Set")) + QString::fromStdString(text));
        switch (KeyMarkFor(text, defaultName, writePending)) {
            // The first two cases set only one flag and leave the other as it was; only kPlain
            // clears both.
            case KeyMark::kHideSetImage:
                button->SetHideSetImage(true);
                break;
            case KeyMark::kShowUnsetImage:
                button->SetShowUnsetImage(true);
                break;
            case KeyMark::kPlain:
                button->SetHideSetImage(false);
                button->SetShowUnsetImage(false);
                break;
        }
    }
}

}  // namespace r88
