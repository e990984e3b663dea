#pragma once
// The skin picker: a small pop-up under the title bar's skin button with the
// stock pictures, plain colours, a picture file of the user's and a reset.
// Every choice is announced through the skin-changed observer; stock pictures
// and the reset are also recorded in "main.ini".
#include <QPointer>
#include <QWidget>

#include "ui/dialogs.h"
#include "ui/notify.h"

namespace r88::ui {

class CSkinFrame : public QWidget, public INotifyHandler {
    Q_OBJECT
public:
    // The picture a reset goes back to.
    static const QString kDefaultPicture;
    // The file dialog's filter for a picture of the user's.
    static const FileFilter kPictureFilter;

    // Builds the pop-up from the skin's "skin.ui" and shows it with its right
    // edge on the anchor's right edge and its top on the anchor's bottom.
    CSkinFrame(QWidget* owner, QWidget* anchor, IDialogs& dialogs);

    // False when the layout could not be built (the pop-up is then empty).
    bool Built() const { return content_ != nullptr; }

    void Notify(const Notification& n) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Place(QWidget* anchor);
    void ShowStock(QWidget* button);
    void ShowColour(QWidget* button);
    void ChooseFile();

    IDialogs& dialogs_;
    QWidget* owner_;
    QPointer<QWidget> anchor_;
    QWidget* content_ = nullptr;
    bool choosingFile_ = false;
};

// What the user is told when a chosen picture cannot be the background,
// naming the limits that apply.
QString SkinPictureUnreadableText();

}  // namespace r88::ui
