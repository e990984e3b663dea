/*
 * Shows a rich tooltip with a bold title and a text for a logo button by filtering the button's
 * events. For keeps one CLogoToolTip per button by reusing a direct child; the button is its
 * QObject parent, so it is deleted with the button. FindLogoButton finds the button among a
 * picture's direct children by its tooltip.
 */
#include "lighting/qt/logo_tool_tip.h"
#include "ui/control_names.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace r88 {

CLogoToolTip::CLogoToolTip(QWidget* button) : QObject(button) {
    button->installEventFilter(this);
}

CLogoToolTip* CLogoToolTip::For(QWidget* button) {
    if (button == nullptr) return nullptr;
    // Reusing the existing child keeps a second filter from being installed on the same button.
    if (auto* tip = button->findChild<CLogoToolTip*>(QString(), Qt::FindDirectChildrenOnly)) return tip;
    return new CLogoToolTip(button);
}

void CLogoToolTip::Set(const QString& title, const QString& text) {
    title_ = title;
    text_ = text;
}

QString CLogoToolTip::RichText() const {
    // Both parts are HTML-escaped so markup characters show literally; newlines become breaks only
    // after escaping, so the inserted tags survive.
    QString body = text_.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<b>%1</b><br>%2").arg(title_.toHtmlEscaped(), body);
}

bool CLogoToolTip::eventFilter(QObject* watched, QEvent* e) {
    // Without a title the event passes on, so the button's own tooltip shows instead.
    if (e->type() == QEvent::ToolTip && !title_.isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(e);
        QToolTip::showText(help->globalPos(), RichText(), qobject_cast<QWidget*>(watched));
        return true;
    }
    return QObject::eventFilter(watched, e);
}

QWidget* FindLogoButton(QWidget* picture) {
    if (picture == nullptr) return nullptr;
    for (QObject* child : picture->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // The layout marks the logo button by its tooltip, spelt as freely as a control name.
        if (w != nullptr && ui::IsControl(w->toolTip(), CLogoToolTip::kLogoToolTip)) return w;
    }
    return nullptr;
}

}  // namespace r88
