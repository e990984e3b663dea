#include "app/close_button_tip.h"

#include <QEvent>
#include <QWidget>

#include "ui/texts.h"

namespace r88 {

namespace {
// The tooltip's text identifier, kept as the layout keeps its own so a
// language change shows it anew.
constexpr char kToolTipIdProperty[] = "toolTipId";
}  // namespace

CCloseButtonTip::CCloseButtonTip(QWidget* closeButton, std::function<bool()> trayAvailable)
    : QObject(closeButton), trayAvailable_(std::move(trayAvailable)) {}

void CCloseButtonTip::Install(QWidget* closeButton, std::function<bool()> trayAvailable) {
    if (closeButton == nullptr) return;
    auto* tip = new CCloseButtonTip(closeButton, std::move(trayAvailable));
    closeButton->installEventFilter(tip);
    tip->Show(closeButton);
}

void CCloseButtonTip::Show(QWidget* closeButton) const {
    const bool toTray = trayAvailable_ && trayAvailable_();
    const QString id = QLatin1String(toTray ? kToTrayText : kQuitText);
    closeButton->setProperty(kToolTipIdProperty, id);
    closeButton->setToolTip(ui::TextOf(id));
}

bool CCloseButtonTip::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::ToolTip)
        if (auto* button = qobject_cast<QWidget*>(watched)) Show(button);
    return false;  // the button shows the tooltip as usual
}

}  // namespace r88
