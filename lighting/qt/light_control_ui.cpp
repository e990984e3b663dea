/*
 * Drives the light panel's widgets, which are looked up by object name each time they are needed.
 * Every accessor therefore copes with a missing widget by returning a neutral value or doing
 * nothing. The effect combo's row number is the effect id, and rows the device does not offer stay
 * in the list but are disabled and hidden. Setters that show a device's state block the widget's
 * signals, so showing a state is not reported back as an edit. The panel kind, the shown effect
 * and same mode together decide, through UpdateEffectControls, which groups are enabled or shown.
 */
#include "lighting/qt/light_control_ui.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <algorithm>

#include "lighting/light_panel_groups.h"
#include "lighting/qt/color_pallet_ui.h"
#include "ui/find_control.h"
#include "ui/texts.h"

namespace r88 {

namespace {
// The effect item's language text identifier (or plain name), kept so the
// item follows a language change.
constexpr int kNameIdRole = Qt::UserRole + 1;

// A colour shown on a swatch or the colour button; greyed with its group, it
// fades into the panel so a colour the effect does not use does not shine.
QString StyleFor(QColor c) {
    // The disabled colour is 25% of the colour over this panel colour. For example, red 255 over
    // 0x1a gives (255×25 + 26×75) / 100 = 83.
    const QColor panel(0x1a, 0x1d, 0x23);
    constexpr int kShownPercent = 25;
    const auto mix = [&](int shown, int back) {
        return (shown * kShownPercent + back * (100 - kShownPercent)) / 100;
    };
    const QColor dimmed(mix(c.red(), panel.red()), mix(c.green(), panel.green()),
                        mix(c.blue(), panel.blue()));
    return QStringLiteral(
               "QPushButton { background-color: %1; } QPushButton:disabled { background-color: %2; }")
        .arg(c.name(QColor::HexRgb), dimmed.name(QColor::HexRgb));
}

// Accepts null, since Find returns null for a widget the layout lacks.
void Enable(QWidget* w, bool on) {
    if (w != nullptr) w->setEnabled(on);
}

void Show(QWidget* w, bool on) {
    if (w != nullptr) w->setVisible(on);
}
}  // namespace

CLightControlUI::CLightControlUI(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
}

template <class T>
T* CLightControlUI::Find(const char* name) const {
    // FindControl takes a non-const widget, hence the cast in a const lookup.
    return ui::FindControl<T>(const_cast<CLightControlUI*>(this), QString::fromLatin1(name));
}

// Channels 0, 1 and 2 are red, green and blue; any other number has no box.
QLineEdit* CLightControlUI::ChannelEdit(int channel) const {
    switch (channel) {
        case 0:
            return Find<QLineEdit>(kEditR);
        case 1:
            return Find<QLineEdit>(kEditG);
        case 2:
            return Find<QLineEdit>(kEditB);
        default:
            return nullptr;
    }
}

bool CLightControlUI::event(QEvent* e) {
    // The layout's children exist by the time the panel is first polished.
    if (e->type() == QEvent::Polish) ApplySwatchColours();
    return QWidget::event(e);
}

void CLightControlUI::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) ResolveEffectNames();
    QWidget::changeEvent(e);
}

// Can run any number of times. Swatch styles are recomputed from each swatch's colour property,
// while the validators and the delegate go in only once; an existing validator or the r88Delegate
// property marks them.
void CLightControlUI::ApplySwatchColours() {
    for (QAbstractButton* swatch : findChildren<QAbstractButton*>()) {
        if (!swatch->objectName().startsWith(QLatin1String(kSwatchPrefix))) continue;
        const QColor c(swatch->property(kSwatchColourProperty).toString());
        // A swatch whose property is not a valid colour name keeps its current style.
        if (c.isValid()) swatch->setStyleSheet(StyleFor(c));
    }
    // Only decimal digits go into the colour boxes.
    static const QRegularExpression digits(QStringLiteral("[0-9]{0,3}"));
    for (int channel = 0; channel < 3; ++channel) {
        QLineEdit* edit = ChannelEdit(channel);
        // The validator is parented to its box, so it goes with the box.
        if (edit != nullptr && edit->validator() == nullptr)
            edit->setValidator(new QRegularExpressionValidator(digits, edit));
    }
    if (auto* combo = Find<QComboBox>(kEffectCombo); combo != nullptr && combo->property("r88Delegate").isNull()) {
        // The styled delegate honours each item's height.
        combo->setItemDelegate(new QStyledItemDelegate(combo));
        combo->setProperty("r88Delegate", true);
    }
}

void CLightControlUI::SetPanelKind(int kind) {
    kind_ = kind;
    ApplySwatchColours();
    // With nothing selected in the combo (index -1), the effect last shown decides the groups.
    UpdateEffectControls(EffectSelection() < 0 ? shownEffect_ : EffectSelection());
}

void CLightControlUI::FillEffectList(const std::vector<std::string>& names, const std::vector<std::uint8_t>& visible,
                                     int brightnessMax, int speedMax) {
    ApplySwatchColours();
    if (auto* combo = Find<QComboBox>(kEffectCombo)) {
        // Rebuilding the list must not look like the user choosing an effect.
        const QSignalBlocker block(combo);
        combo->clear();
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const QString id = QString::fromStdString(names[i]);
            const QString text = ui::TextOf(id);
            combo->addItem(text);
            const int row = combo->count() - 1;
            // The text identifier is kept so that ResolveEffectNames can translate the row again
            // later.
            combo->setItemData(row, id, kNameIdRole);
            combo->setItemData(row, text, Qt::ToolTipRole);
            combo->setItemData(row, QSize(0, kEffectItemHeight), Qt::SizeHintRole);
            const bool offered = i < visible.size() && visible[i] != 0;
            // A hidden row is also disabled, which is what EffectOffered checks.
            if (model != nullptr && !offered) {
                if (QStandardItem* item = model->item(row))
                    item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            }
            // The row stays (its number is the effect id) but the list leaves
            // out what cannot be chosen rather than showing it greyed.
            if (auto* list = qobject_cast<QListView*>(combo->view())) list->setRowHidden(row, !offered);
        }
        // The effect shown before the refill is selected again when its row exists; otherwise
        // nothing is selected.
        combo->setCurrentIndex(shownEffect_ < combo->count() ? shownEffect_ : -1);
    }
    // A negative maximum is raised to 0.
    if (auto* s = Find<QSlider>(kBrightnessSlider)) s->setMaximum(std::max(0, brightnessMax));
    if (auto* s = Find<QSlider>(kSpeedSlider)) s->setMaximum(std::max(0, speedMax));
}

void CLightControlUI::ResolveEffectNames() {
    auto* combo = Find<QComboBox>(kEffectCombo);
    if (combo == nullptr) return;
    for (int row = 0; row < combo->count(); ++row) {
        // Each row's text is looked up again from its stored identifier, this time in the new
        // language.
        const QString text = ui::TextOf(combo->itemData(row, kNameIdRole).toString());
        combo->setItemText(row, text);
        combo->setItemData(row, text, Qt::ToolTipRole);
    }
}

void CLightControlUI::ShowLightState(const LightState& state) {
    // SelectEffect also updates which groups are enabled and shown for the new effect.
    SelectEffect(state.effect);
    if (auto* s = Find<QSlider>(kBrightnessSlider)) {
        const QSignalBlocker block(s);
        s->setValue(state.brightness);
    }
    if (auto* s = Find<QSlider>(kSpeedSlider)) {
        const QSignalBlocker block(s);
        s->setValue(state.speed);
    }
    ShowColour(state.red, state.green, state.blue);
    SetMultiColorChecked(state.multiColor != 0);
    ShowDirection(state.direction);
}

void CLightControlUI::SelectEffect(int effect) {
    // Kept even when it lies outside the combo's range, so the groups still follow the effect when
    // no row is selected.
    shownEffect_ = effect;
    if (auto* combo = Find<QComboBox>(kEffectCombo)) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(effect >= 0 && effect < combo->count() ? effect : -1);
    }
    UpdateEffectControls(effect);
}

void CLightControlUI::UpdateEffectControls(int effect) {
    const LightPanelGroups g = PanelGroupsFor(kind_, effect);
    Enable(Group("lighteffect_layout"), g.effect);
    Enable(Find<QWidget>(kMultiColorCheck), g.multiColor);
    Enable(Group("deng_color_layout"), g.colour);
    Enable(Group("colorpallet_layout"), g.pallet);
    Enable(Group("deng_light_layout"), g.brightness);
    Enable(Group("deng_speed_layout"), g.speed);
    Enable(Group("deng_fx_layout"), g.direction);
    Show(Group("deng_light_layout"), g.brightnessShown);
    Show(Group("deng_speed_layout"), g.speedShown);
    Show(Group("deng_fx_layout"), g.directionShown);
    // The on/off group shows and hides together with the direction group.
    Show(Group("deng_on_or_off"), g.directionShown);
    Show(Group("lightcustom_layout"), g.customShown);
    // The same-mode control appears only when the effect allows it and same mode is switched on.
    Show(Find<QWidget>(kSameMode), g.sameAction && sameMode_);
}

void CLightControlUI::SetSameMode(bool on) {
    sameMode_ = on;
    // The groups are recomputed for the effect last shown, not for the combo's selection.
    UpdateEffectControls(shownEffect_);
}

int CLightControlUI::EffectSelection() const {
    const auto* combo = Find<QComboBox>(kEffectCombo);
    return combo != nullptr ? combo->currentIndex() : -1;
}

bool CLightControlUI::EffectOffered(int effect) const {
    const auto* combo = Find<QComboBox>(kEffectCombo);
    if (combo == nullptr || effect < 0 || effect >= combo->count()) return false;
    const auto* model = qobject_cast<const QStandardItemModel*>(combo->model());
    const QStandardItem* item = model != nullptr ? model->item(effect) : nullptr;
    // Disabled rows are the ones FillEffectList marked as not offered. Out-of-range ids, and a
    // combo without a standard item model, also count as not offered.
    return item != nullptr && item->isEnabled();
}

int CLightControlUI::Brightness() const {
    const auto* s = Find<QSlider>(kBrightnessSlider);
    return s != nullptr ? s->value() : 0;
}

int CLightControlUI::Speed() const {
    const auto* s = Find<QSlider>(kSpeedSlider);
    return s != nullptr ? s->value() : 0;
}

QString CLightControlUI::ChannelText(int channel) const {
    const QLineEdit* edit = ChannelEdit(channel);
    return edit != nullptr ? edit->text() : QString();
}

QRgb CLightControlUI::PalletColour() const {
    const auto* pallet = Find<CColorPalletUI>(kPallet);
    // Without the palette, this falls back to the colour last shown on the button, with full
    // alpha.
    return pallet != nullptr ? pallet->Color() : 0xFF000000u | shownColour_.rgb();
}

std::optional<QRgb> CLightControlUI::SwatchColour(int n) const {
    if (n < 0) return std::nullopt;
    // The swatch's name is the prefix followed by n; for example, n = 3 looks up the prefix plus
    // "3".
    const auto* swatch = Find<QWidget>((QByteArray(kSwatchPrefix) + QByteArray::number(n)).constData());
    if (swatch == nullptr) return std::nullopt;
    const QColor c(swatch->property(kSwatchColourProperty).toString());
    if (!c.isValid()) return std::nullopt;
    // Alpha is forced to 255, so a swatch colour is always opaque.
    return c.rgb() | 0xFF000000u;
}

bool CLightControlUI::MultiColorChecked() const {
    const auto* check = Find<QAbstractButton>(kMultiColorCheck);
    return check != nullptr && check->isChecked();
}

bool CLightControlUI::LeftChecked() const {
    const auto* check = Find<QAbstractButton>(kLeftCheck);
    return check != nullptr && check->isChecked();
}

bool CLightControlUI::RightChecked() const {
    const auto* check = Find<QAbstractButton>(kRightCheck);
    return check != nullptr && check->isChecked();
}

void CLightControlUI::SetChannelText(int channel, const QString& text) {
    if (QLineEdit* edit = ChannelEdit(channel)) {
        const QSignalBlocker block(edit);
        edit->setText(text);
    }
}

void CLightControlUI::ShowColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    SetChannelText(0, QString::number(red));
    SetChannelText(1, QString::number(green));
    SetChannelText(2, QString::number(blue));
    // The boxes take the colour as decimal text, then the palette and the colour button take the
    // same colour.
    ShowPalletColour(qRgb(red, green, blue));
}

void CLightControlUI::ShowPalletColour(QRgb colour) {
    // Full alpha whatever the caller passed, for both the palette and the button.
    const QRgb opaque = colour | 0xFF000000u;
    if (auto* pallet = Find<CColorPalletUI>(kPallet)) pallet->SetColor(opaque);
    ShowColourButton(QColor::fromRgb(opaque));
}

void CLightControlUI::ShowColourButton(QColor c) {
    // Remembered so PalletColour has it when there is no palette.
    shownColour_ = c;
    if (auto* button = Find<QWidget>(kColourButton)) button->setStyleSheet(StyleFor(c));
}

void CLightControlUI::SetMultiColorChecked(bool on) {
    if (auto* check = Find<QAbstractButton>(kMultiColorCheck)) {
        const QSignalBlocker block(check);
        check->setChecked(on);
    }
}

void CLightControlUI::ShowDirection(int direction) {
    auto* left = Find<QAbstractButton>(kLeftCheck);
    auto* right = Find<QAbstractButton>(kRightCheck);
    if (left != nullptr) {
        const QSignalBlocker block(left);
        // Exactly one box ends up checked: left for any nonzero direction, right for 0.
        left->setChecked(direction != 0);
    }
    if (right != nullptr) {
        const QSignalBlocker block(right);
        right->setChecked(direction == 0);
    }
}

}  // namespace r88
