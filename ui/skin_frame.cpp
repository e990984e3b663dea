/*
 * Builds the skin-picker pop-up from the skin's skin.ui layout, styles each button after the
 * picture or colour it carries, and shows it beside an anchor widget. Clicks reach Notify and are
 * routed by the sender's name to stock pictures, colours, a user file, a reset, tab switching or
 * closing. Each chosen background is announced to the skin-changed observer. Stock pictures and
 * the reset are also written to main.ini, while colours and user files are not. An
 * application-wide event filter closes the pop-up on a press elsewhere, except while the file
 * dialog is open.
 */
#include "ui/skin_frame.h"

#include <QApplication>
#include <QColor>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/trace.h"
#include "ui/find_control.h"
#include "ui/font_set.h"
#include "ui/skin_changed.h"
#include "ui/skin_image_file.h"
#include "ui/skin_loader.h"
#include "ui/skin_resources.h"
#include "ui/texts.h"

namespace r88::ui {

namespace {
// The buttons carry what they stand for: "bkimage" a skin picture name,
// "bkcolor" a colour "#AARRGGBB" or "#RRGGBB".
constexpr char kImageProperty[] = "bkimage";
constexpr char kColourProperty[] = "bkcolor";
constexpr int kPicturesPage = 0;
constexpr int kColoursPage = 1;
}  // namespace

const QString CSkinFrame::kDefaultPicture = QStringLiteral("common/background.png");
constexpr char kPictureFilterText[] = "filter_picture_files";
// The patterns offer .png files first and then any file, since SkinPictureReadable judges the file
// only after it is chosen.
const FileFilter CSkinFrame::kPictureFilter{QLatin1String(kPictureFilterText), QStringLiteral("*.png;*.*;")};

CSkinFrame::CSkinFrame(QWidget* owner, QWidget* anchor, IDialogs& dialogs)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      dialogs_(dialogs),
      owner_(owner),
      anchor_(anchor) {
    setObjectName(QStringLiteral("UISkinFrame"));
    SetTextId(this, QStringLiteral("window_title_skin"));  // the window list shows its name
    // Showing without activating leaves focus in the owner window. WA_DeleteOnClose makes every
    // close, including the click-away in eventFilter, destroy the pop-up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CSkinLoader loader;
    content_ = loader.LoadLayout(QStringLiteral("skin.ui"), this);
    if (content_ == nullptr) {
        // Without a layout the pop-up is still styled, placed and shown, only empty; Built reports
        // this case.
        Trace("skin.ui: " + loader.Error().toStdString());
    } else {
        layout->addWidget(content_);
        // The buttons show what they choose.
        for (auto* b : content_->findChildren<QPushButton*>()) {
            const QString image = b->property(kImageProperty).toString();
            const QString colour = b->property(kColourProperty).toString();
            // A picture wins over a colour when a button carries both. The URL goes through
            // SkinPicturePath, so a .png name drawn by the skin's .svg still shows.
            if (!image.isEmpty())
                b->setStyleSheet(
                    QStringLiteral("QPushButton { border-image: url(%1) 0 0 0 0 stretch stretch; }")
                        .arg(SkinPicturePath(image)));
            else if (!colour.isEmpty())
                b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(colour));
        }
    }
    const QString style = CSkinResources::Instance().StyleSheet();
    if (!style.isEmpty()) setStyleSheet(style);
    // Parented to the pop-up, so it is destroyed with it.
    new CNotifyDispatcher(this, this);
    CFontSet::Instance().ApplyTo(this);
    // The filter sees the events of every object in the application, which eventFilter needs to
    // notice presses outside the pop-up.
    qApp->installEventFilter(this);
    Place(anchor);
    show();
}

void CSkinFrame::Place(QWidget* anchor) {
    adjustSize();
    if (anchor == nullptr) return;
    // An anchor 30×20 at global (500,10) gives the corner (530,30). A pop-up 200 wide then moves
    // to (330,30), with the right edges aligned.
    const QPoint corner = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    move(corner.x() - width(), corner.y());
}

void CSkinFrame::Notify(const Notification& n) {
    // Only clicks that have a sender are handled; every other notification type is ignored.
    if (n.type != event::kClick || n.sender == nullptr) return;
    const QString name = n.SenderName();
    if (name == QLatin1String("skin_image_btn")) {
        ShowStock(n.sender);
    } else if (name == QLatin1String("skin_color_btn")) {
        ShowColour(n.sender);
    } else if (name == QLatin1String("skin_reset")) {
        // The reset is announced first and then recorded as FLAGS "0". A failed write is not
        // reported, so the skin still changes for this run.
        SkinChangedObserver().Announce(SkinChangedParam{false, 0, kDefaultPicture});
        WriteSkinIni(SkinIniPath(), {"0", kDefaultPicture.toStdString()});
    } else if (name == QLatin1String("skin_Custom")) {
        ChooseFile();
    } else if (name == QLatin1String("skin_color") || name == QLatin1String("skin_image")) {
        if (auto* tab = FindControl<QStackedWidget>(this, QStringLiteral("skin_tab")))
            tab->setCurrentIndex(name == QLatin1String("skin_color") ? kColoursPage : kPicturesPage);
    } else if (name == QLatin1String("skin_close")) {
        close();
    }
}

void CSkinFrame::ShowStock(QWidget* button) {
    const QString picture = button->property(kImageProperty).toString();
    if (picture.isEmpty()) return;
    SkinChangedObserver().Announce(SkinChangedParam{false, 0, picture});
    // Records FLAGS "1" with the picture name, so the stock choice can be read back from main.ini.
    WriteSkinIni(SkinIniPath(), {"1", picture.toStdString()});
}

void CSkinFrame::ShowColour(QWidget* button) {
    const QColor colour(button->property(kColourProperty).toString());
    // An invalid bkcolor, such as a misspelt name, is ignored. A valid one is announced as ARGB
    // and never written to main.ini.
    if (!colour.isValid()) return;
    SkinChangedObserver().Announce(SkinChangedParam{true, colour.rgba(), QString()});
}

QString SkinPictureUnreadableText() {
    // The limits as this Qt applies them, in millions of pixels.
    const double million = static_cast<double>(SkinPictureMaxPixels()) / 1e6;
    return TextOf(QStringLiteral("skin_picture_unreadable"))
        .arg(QLocale::system().toString(million, 'f', 1))
        .arg(SkinPictureMaxSide());
}

void CSkinFrame::ChooseFile() {
    // The flag stops eventFilter from closing the pop-up while the file dialog takes the user's
    // presses.
    choosingFile_ = true;
    const std::optional<QString> path = dialogs_.OpenFile(owner_, kPictureFilter);
    choosingFile_ = false;
    if (!path) return;
    // A file that cannot be shown keeps the current skin; the user learns why.
    if (!SkinPictureReadable(*path)) {
        dialogs_.ShowMessage(owner_, QString(), SkinPictureUnreadableText(), 96, false, kConfirmOnly);
        return;
    }
    // A user file is announced by its full path and is not recorded in main.ini.
    SkinChangedObserver().Announce(SkinChangedParam{false, 0, *path});
}

bool CSkinFrame::eventFilter(QObject* watched, QEvent* e) {
    // A press anywhere else closes the pop-up, as a menu would; not while the
    // file dialog it opened is up.
    if (e->type() == QEvent::MouseButtonPress && !choosingFile_ && isVisible()) {
        // The anchor itself toggles the pop-up through its own click.
        auto* w = qobject_cast<QWidget*>(watched);
        // Presses inside the pop-up's own window and on the anchor are left alone, since the
        // anchor's own click handles toggling.
        if (w != nullptr && w->window() != this && w != anchor_) {
            const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            // A press outside the frame closes the pop-up. The event is not consumed here, so the
            // press still reaches its target.
            if (!frameGeometry().contains(global)) close();
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace r88::ui
