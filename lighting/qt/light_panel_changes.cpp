/*
 * Turns notifications from a device page's lighting panel into new light states of that page's
 * device. HandleLightPanelNotification filters with IsLightPanelNotification, checks that the
 * sender lies inside the page's own panel, reads the device's current light state, changes only
 * the field the sending control owns and passes the result to Commit, which stores, saves, applies
 * and writes it. Colour boxes go through OnColourBox and ColourBoxValue, which also rewrite box
 * text that was not a plain number. A picture selection only records the selected keys on the
 * panel and commits nothing. SetLightStateAsPanel shares Commit and then has the panel show the
 * stored state.
 */
#include "lighting/qt/light_panel_changes.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <algorithm>

#include "device/qt/orvane_usb_device.h"
#include "lighting/light_presets.h"
#include "lighting/qt/light_control_ui.h"
#include "ui/control_names.h"

namespace r88 {

using ui::IsControl;

namespace {

using Panel = CLightControlUI;

// The number after prefix (of any case, as control names are), or -1.
int Suffix(const QString& name, const char* prefix) {
    // Examples: "color_option_3" gives 3; "COLOR_OPTION_" alone gives -1 because nothing follows
    // the prefix; "color_option_x" fails toInt; "color_option_-2" parses but fails the n >= 0
    // test, so it also gives -1.
    const QLatin1String p(prefix);
    if (!name.startsWith(p, Qt::CaseInsensitive) || name.size() == p.size()) return -1;
    bool ok = false;
    const int n = name.mid(p.size()).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

// Clamping before the narrowing cast keeps an out-of-range slider value from wrapping in the byte.
std::uint8_t Level(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, kLightLevelMax));
}

// A chosen single colour always clears the multicolour flag, so the device shows that colour.
void SetColour(LightState& s, QRgb colour) {
    s.red = static_cast<std::uint8_t>(qRed(colour));
    s.green = static_cast<std::uint8_t>(qGreen(colour));
    s.blue = static_cast<std::uint8_t>(qBlue(colour));
    s.multiColor = 0;
}

// Every change ends the same way: the device leaves the synchronised
// lighting (its own light thread shows the change), and the state is
// stored, saved, applied and written.
void Commit(COrvaneUSBDevice& device, const LightState& state, QSize screen) {
    device.CommandChannel().SetSyncLighting(false);
    device.SetLightState(state);
    device.SaveProfile();
    device.ApplyLighting();
    device.WriteSettings(0, 0, 1, screen.width(), screen.height());
    device.ShowLogoToolTip();
}

// The channel byte of a light state: 0 red, 1 green, 2 blue.
std::uint8_t& Channel(LightState& s, int channel) {
    // Any channel other than 0 or 1 maps to blue, so callers pass only 0 to 2; the reference lets
    // the caller change the state in place.
    return channel == 0 ? s.red : channel == 1 ? s.green : s.blue;
}

void OnColourBox(COrvaneUSBDevice& device, Panel& panel, int channel, QSize screen) {
    LightState state = device.GetLightState();
    std::uint8_t& byte = Channel(state, channel);
    const QString text = panel.ChannelText(channel);
    // Trace with red at 40: text " 0300" gives 255, the box is rewritten to "255", red becomes 255
    // and is committed; text "abc" gives no value, the box is reset to "40" and the method returns
    // early.
    const std::optional<int> value = ColourBoxValue(text);
    // Text that is no number keeps the channel; the box shows it again.
    const int shown = value.value_or(byte);
    if (text != QString::number(shown)) panel.SetChannelText(channel, QString::number(shown));
    // Leaving the box without a new value changes nothing.
    if (shown == byte) return;
    byte = static_cast<std::uint8_t>(shown);
    state.multiColor = 0;
    panel.SetMultiColorChecked(false);
    // The palette is updated after the byte changes, so it matches all three channels including
    // the new one.
    panel.ShowPalletColour(qRgb(state.red, state.green, state.blue));
    Commit(device, state, screen);
}

void OnPictureSelection(COrvaneUSBDevice& device, Panel& panel) {
    // The keys the rubber band took; per-key lighting of the keyboard works on them.
    std::vector<int> keys;
    // Every key button of the device is polled; a null button is skipped.
    for (int k = 0; k < device.GetKeyCount(); ++k) {
        const ui::CDeviceKeyButtonUI* key = device.KeyButton(k);
        if (key != nullptr && key->Selected()) keys.push_back(k);
    }
    panel.SetSelectedKeys(std::move(keys));
}

}  // namespace

// Swatch clicks are accepted from any name with the swatch prefix and a non-negative number;
// "click_select_end" is compared as a plain type string and counts only for the two key-light
// picture names.
bool IsLightPanelNotification(const ui::Notification& n) {
    const QString name = n.SenderName();
    if (n.type == ui::event::kColorChanged) return IsControl(name, Panel::kPallet);
    if (n.type == ui::event::kItemSelect) return IsControl(name, Panel::kEffectCombo);
    if (n.type == ui::event::kValueChanged)
        return IsControl(name, Panel::kBrightnessSlider) || IsControl(name, Panel::kSpeedSlider);
    if (n.type == ui::event::kKillFocus)
        return IsControl(name, Panel::kEditR) || IsControl(name, Panel::kEditG) ||
               IsControl(name, Panel::kEditB);
    if (n.type == ui::event::kClick) return Suffix(name, Panel::kSwatchPrefix) >= 0;
    if (n.type == ui::event::kSelectChanged)
        return IsControl(name, Panel::kMultiColorCheck) || IsControl(name, Panel::kLeftCheck) ||
               IsControl(name, Panel::kRightCheck);
    if (n.type == QLatin1String("click_select_end"))
        return IsControl(name, "device_key_light") || IsControl(name, "mouse_device_key_light");
    return false;
}

void SetLightStateAsPanel(COrvaneUSBDevice& device, const LightState& state, QSize screen) {
    Commit(device, state, screen);
    // The panel shows the device's stored state after the commit, not the argument.
    if (Panel* panel = device.LightControl()) panel->ShowLightState(device.GetLightState());
}

std::optional<int> ColourBoxValue(const QString& text) {
    // Trace: " 007 " trims to "007" and strips to "7", giving 7; "0000" strips to "0" because the
    // loop keeps one digit; "-5" fails the digit test and gives no value.
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    while (t.size() > 1 && t.front() == QLatin1Char('0')) t.remove(0, 1);
    // More than three digits are above 255 however many there are.
    if (t.size() > 3) return 255;
    return std::min(t.toInt(), 255);
}

bool HandleLightPanelNotification(const ui::Notification& n, COrvaneUSBDevice& page, QSize screen) {
    if (!IsLightPanelNotification(n)) return false;
    Panel* panel = page.LightControl();
    // A lighting notification for a page without a panel is still reported as handled, so nothing
    // else acts on it.
    if (panel == nullptr) return true;
    const QString name = n.SenderName();

    if (n.type == QLatin1String("click_select_end")) {
        // The selection is recorded only when the sender is inside this page; either way the
        // notification counts as handled.
        if (n.sender != nullptr && page.isAncestorOf(n.sender)) OnPictureSelection(page, *panel);
        return true;
    }
    // Only the page's own panel changes its lighting.
    if (n.sender == nullptr || !panel->isAncestorOf(n.sender)) return true;

    LightState state = page.GetLightState();
    if (n.type == ui::event::kItemSelect) {
        const int effect = panel->EffectSelection();
        // An effect that is not offered is never taken, however it was chosen.
        if (!panel->EffectOffered(effect)) {
            panel->SelectEffect(state.effect);
            return true;
        }
        state.effect = static_cast<std::uint8_t>(effect);
        panel->SelectEffect(effect);
    } else if (n.type == ui::event::kValueChanged) {
        // Any other value-changed sender is the speed slider, since IsLightPanelNotification lets
        // only the two sliders through.
        if (IsControl(name, Panel::kBrightnessSlider))
            state.brightness = Level(panel->Brightness());
        else
            state.speed = Level(panel->Speed());
    } else if (n.type == ui::event::kKillFocus) {
        // Only the R, G and B boxes pass the filter for this type, so anything other than R or G
        // is blue; the early return is needed because OnColourBox commits on its own, or not at
        // all.
        const int channel = IsControl(name, Panel::kEditR) ? 0 : IsControl(name, Panel::kEditG) ? 1 : 2;
        OnColourBox(page, *panel, channel, screen);
        return true;
    } else if (n.type == ui::event::kColorChanged) {
        SetColour(state, panel->PalletColour());
        panel->ShowColour(state.red, state.green, state.blue);
        panel->SetMultiColorChecked(false);
    } else if (n.type == ui::event::kClick) {
        // Suffix cannot give -1 here because the filter already checked the name; a swatch without
        // a colour changes nothing.
        const std::optional<QRgb> colour = panel->SwatchColour(Suffix(name, Panel::kSwatchPrefix));
        if (!colour) return true;
        SetColour(state, *colour);
        panel->ShowColour(state.red, state.green, state.blue);
        panel->SetMultiColorChecked(false);
    } else if (IsControl(name, Panel::kMultiColorCheck)) {
        state.multiColor = panel->MultiColorChecked() ? 1 : 0;
    } else {
        // The remaining type is a select change of the left or right check: the left box sets
        // direction 1 and the right box 0, decided by which box sent it rather than by its checked
        // state.
        state.direction = IsControl(name, Panel::kLeftCheck) ? 1 : 0;
        panel->ShowDirection(state.direction);
    }
    // Every branch that falls through commits the changed state once.
    Commit(page, state, screen);
    return true;
}

}  // namespace r88
