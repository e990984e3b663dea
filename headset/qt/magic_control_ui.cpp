/*
 * Shows the voice changer's on/off option and its presets as the sound settings hand them in, and
 * passes the user's selection changes on to CHeadsetSoundSettings. Controls are looked up by name
 * on each call.
 */
#include "headset/qt/magic_control_ui.h"

#include <QAbstractButton>

#include "headset/headset_sound_settings.h"
#include "ui/control_names.h"
#include "ui/control_values.h"
#include "ui/find_control.h"

namespace r88 {

CMagicControlUI::CMagicControlUI(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
}

void CMagicControlUI::ShowVoiceChanger(bool on) {
    ui::ShowChecked(ui::FindControl<QAbstractButton>(this, QString::fromLatin1(kEnableOption)), on);
    // The preset area is enabled only while the changer is on, so a preset cannot be picked while
    // the changer is off.
    if (QWidget* area = ui::FindControl(this, QString::fromLatin1(kPresetArea))) area->setEnabled(on);
}

void CMagicControlUI::ShowVoicePreset(int preset) {
    // Only the option whose number equals `preset` is checked, so a value outside 1..kVoicePresets
    // clears every option.
    for (int n = 1; n <= kVoicePresets; ++n)
        ui::ShowChecked(ui::FindControl<QAbstractButton>(this, ui::NumberedName(kPresetPrefix, n)),
                        n == preset);
}

void CMagicControlUI::ShowSoundAvailable(bool available, const SoundReach& reach) {
    // The hint shows only without a sound device; the note shows only when a device is there but
    // its reach lacks the voice setting.
    if (QWidget* hint = ui::FindControl(this, QString::fromLatin1(kUnavailableHint)))
        hint->setVisible(!available);
    // The changer stays usable: the library keeps its choice for a card that can take it.
    if (QWidget* note = ui::FindControl(this, QString::fromLatin1(kKeptOnlyNote)))
        note->setVisible(available && !reach.voice);
}

bool CMagicControlUI::HandleNotification(const ui::Notification& n, CHeadsetSoundSettings& settings) {
    // Only selection changes are handled; anything else returns false so the caller can route it
    // elsewhere.
    if (n.type != ui::event::kSelectChanged) return false;
    const QString name = n.SenderName();
    const bool checked = n.wParam != 0;
    if (ui::IsControl(name, kEnableOption)) {
        settings.SetVoiceChanger(checked);
        return true;
    }
    if (const int preset = ui::NumberOfName(name, kPresetPrefix, 1, kVoicePresets); preset > 0) {
        // Only the newly checked option reaches the settings: switching from preset 2 to 3 also
        // unchecks 2, which is claimed as handled but makes no call.
        if (checked) settings.SelectVoicePreset(preset);
        return true;
    }
    return false;
}

}  // namespace r88
