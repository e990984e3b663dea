// The skin picker over the main window: clicks on its buttons, what the
// window's "root" shows afterwards, "main.ini", and pictures that cannot be
// shown.
#include "ui/skin_frame.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "tests/app/emulated_window_test.h"
#include "ui/dialogs.h"
#include "ui/find_control.h"
#include "ui/msg_wnd.h"
#include "ui/skin_image_file.h"

namespace r88 {
namespace {

// The base fixture supplies the main window wnd_ and the dialogs_, lightBus_ and tables_ it was
// built with.
class SkinFrameTest : public test::EmulatedWindowTest {
protected:
    // The control named "root" carries the skin: the bkimage and bkcolor properties and the style
    // sheet checked below.
    QWidget* Root() { return ui::FindControl(wnd_.get(), QStringLiteral("root")); }

    // Clicks only when the frame is closed, because a second click on the skin button closes it
    // again.
    ui::CSkinFrame& OpenFrame() {
        if (wnd_->SkinFrame() == nullptr) Click(wnd_.get(), "skinbtn");
        EXPECT_NE(wnd_->SkinFrame(), nullptr);
        return *wnd_->SkinFrame();
    }

    // A real click on the index-th control of that name.
    void Click(QWidget* top, const char* name, int index = 0) {
        // findChildren matches by object name. index picks among buttons that share a name; for
        // example, skin_color_btn index 1 is the second colour button.
        const auto all = top->findChildren<QPushButton*>(QString::fromLatin1(name));
        // Stops before the list is indexed past its end.
        ASSERT_GT(all.size(), index) << name;
        // QTest::mouseClick sends a press and a release through the event system, so the button's
        // clicked handling runs as it would for a user.
        QTest::mouseClick(all[index], Qt::LeftButton);
    }
    // Opens the frame first if it is not open.
    void ClickInFrame(const char* name, int index = 0) { Click(&OpenFrame(), name, index); }

    // Reads a dynamic property of a frame button, such as the bkcolor or bkimage that the button
    // applies. Nothing checks that index is in range.
    QString Property(const char* button, int index, const char* property) {
        return OpenFrame()
            .findChildren<QPushButton*>(QString::fromLatin1(button))[index]
            ->property(property)
            .toString();
    }

    // Gives nullopt when the file has no usable section, as the end of the restart test shows.
    std::optional<ui::SkinImageRecord> Ini() { return ui::ReadSkinIni(ui::SkinIniPath()); }

    // The window's skin state, both root properties and the style sheet must all agree on a
    // picture, with bkcolor cleared to 0.
    void ExpectPicture(const QString& picture) {
        EXPECT_FALSE(wnd_->Skin().isColour);
        EXPECT_EQ(wnd_->Skin().picture, picture);
        EXPECT_EQ(Root()->property("bkimage").toString(), picture);
        EXPECT_EQ(Root()->property("bkcolor").toUInt(), 0u);
        EXPECT_TRUE(Root()->styleSheet().contains(QStringLiteral("border-image: url(")));
    }
};

// QRect::right() is left + width - 1, hence the +1. For example, a button whose bottom-right
// corner maps to x 130 needs the frame's right() to be 129.
TEST_F(SkinFrameTest, PopsUpUnderTheSkinButtonAndTogglesWithIt) {
    ui::CSkinFrame& frame = OpenFrame();
    EXPECT_TRUE(frame.Built());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Background skin"));  // named in the user's language
    auto* anchor = ui::FindControl(wnd_.get(), QStringLiteral("skinbtn"));
    // The point (width, height) lies just past the button's bottom-right corner, where the frame's
    // top-right must sit.
    const QPoint corner = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    EXPECT_EQ(frame.geometry().right() + 1, corner.x());
    EXPECT_EQ(frame.geometry().top(), corner.y());

    // The tab buttons switch the pages.
    auto* tab = ui::FindControl<QStackedWidget>(&frame, QStringLiteral("skin_tab"));
    ASSERT_NE(tab, nullptr);
    // The colour tab shows page 1 and the image tab page 0.
    ClickInFrame("skin_color");
    EXPECT_EQ(tab->currentIndex(), 1);
    ClickInFrame("skin_image");
    EXPECT_EQ(tab->currentIndex(), 0);

    // A second click on the skin button closes the frame, and the window forgets it.
    Click(wnd_.get(), "skinbtn");
    EXPECT_EQ(wnd_->SkinFrame(), nullptr);
}

TEST_F(SkinFrameTest, AColourClearsThePictureAndAPictureTheColourAndOnlyPicturesAreRecorded) {
    ClickInFrame("skin_color");
    // The expected colour is read from the button itself, not written into the test. QColor is
    // invalid if the property is empty or cannot be parsed.
    const QColor colour(Property("skin_color_btn", 1, "bkcolor"));
    ASSERT_TRUE(colour.isValid());
    ClickInFrame("skin_color_btn", 1);
    EXPECT_TRUE(wnd_->Skin().isColour);
    // Compared as rgba, so alpha counts as well.
    EXPECT_EQ(wnd_->Skin().colour, colour.rgba());
    EXPECT_EQ(Root()->property("bkcolor").toUInt(), colour.rgba());
    EXPECT_TRUE(Root()->property("bkimage").toString().isEmpty());
    EXPECT_TRUE(Root()->styleSheet().contains(QStringLiteral("border-image: none")));
    EXPECT_FALSE(Ini().has_value());  // a colour is not recorded

    ClickInFrame("skin_image");
    // The value is read before the click, from the same third button that is then clicked.
    const QString stock = Property("skin_image_btn", 2, "bkimage");
    ClickInFrame("skin_image_btn", 2);
    ExpectPicture(stock);
    ASSERT_TRUE(Ini().has_value());
    // A stock picture is recorded with flags "1". A reset records the default picture with flags
    // "0".
    EXPECT_EQ(Ini()->flags, "1");
    EXPECT_EQ(Ini()->image, stock.toStdString());

    ClickInFrame("skin_reset");
    ExpectPicture(QStringLiteral("common/background.png"));
    EXPECT_EQ(Ini()->flags, "0");
    EXPECT_EQ(Ini()->image, "common/background.png");
}

TEST_F(SkinFrameTest, TheRecordedStockPictureIsShownAtTheNextStart) {
    // The property is read after the click, from the same fourth button.
    ClickInFrame("skin_image_btn", 3);
    const QString stock = Property("skin_image_btn", 3, "bkimage");
    // Resetting first destroys the old window before the new one reads the recorded file;
    // assigning alone would build the new window while the old one still exists.
    wnd_.reset();
    wnd_ = std::make_unique<CMainWnd>(dialogs_, lightBus_);
    wnd_->SetDeviceTables(tables_);
    ASSERT_TRUE(wnd_->Create());
    wnd_->Hook().SetDesktopSource(nullptr);
    ExpectPicture(stock);

    // Whatever else the file holds, only its [SKINIMAGE] section counts.
    QFile f(QString::fromStdString(ui::SkinIniPath()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The section name matches regardless of case, spaces around '=' are dropped, CRLF line ends
    // are read, and IMAGE in another section is ignored.
    f.write("[OTHER]\r\nIMAGE=x.png\r\n[skinimage]\r\nFLAGS = 1\r\nIMAGE = skin/skin_bg1.png\r\n");
    f.close();
    EXPECT_EQ(Ini()->image, "skin/skin_bg1.png");
    EXPECT_EQ(Ini()->flags, "1");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but has no matching section, so nothing is read.
    f.write("[OTHER]\nIMAGE=x.png\n");
    f.close();
    EXPECT_FALSE(Ini().has_value());
}

TEST_F(SkinFrameTest, APictureFileOfTheUsersIsShownUnlessItCannotBeRead) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // Spaces, parentheses and quotes carry meaning inside a style sheet's url(...), yet the
    // picture must still reach the root's border-image.
    const QString good = files.filePath(QStringLiteral("my (own) \"wall\".png"));
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(good, "PNG"));
    // A text file with a .png name, so the file name alone is not enough.
    const QString text = files.filePath(QStringLiteral("notes.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture\n");
    }
    // A bitmap header that claims 60000 × 60000 pixels.
    const QString huge = files.filePath(QStringLiteral("huge.bmp"));
    const QString beyondQt = files.filePath(QStringLiteral("beyond_qt.bmp"));
    const QString headerOnly = files.filePath(QStringLiteral("header_only.bmp"));
    {
        // 54 zero bytes form a header only; no pixel data follows.
        QByteArray bmp(54, '\0');
        // Writes v little-endian at offset at; for example, 54 gives the bytes 36 00 00 00 in hex.
        auto put32 = [&bmp](int at, quint32 v) {
            for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        bmp[0] = 'B';
        bmp[1] = 'M';
        put32(2, 54);
        put32(10, 54);
        put32(14, 40);
        // Only the values at offsets 18 and 22 are rewritten for the two later files; every other
        // byte stays as set here.
        put32(18, 60000);
        put32(22, 60000);
        bmp[26] = 1;
        bmp[28] = 24;
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each QFile is closed when the block ends, so all three files are complete before they
        // are decoded below.
        f.write(bmp);
        // Within our side limit but more than Qt's allocation limit lets it decode.
        put32(18, 16384);
        put32(22, 8192);
        QFile over(beyondQt);
        ASSERT_TRUE(over.open(QIODevice::WriteOnly));
        over.write(bmp);
        // A small picture's header without its pixels.
        put32(18, 64);
        put32(22, 64);
        QFile cut(headerOnly);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(bmp);
    }
    EXPECT_TRUE(QImage(beyondQt).isNull());  // Qt itself will not decode it

    // A reset gives a known record, so the end of the test can show that a user's file leaves it
    // alone.
    ClickInFrame("skin_reset");
    const ui::SkinImageRecord recorded = *Ini();
    // The five bad files are missing, not a picture, too large for the side limit, too large for
    // Qt, and cut short. Each must keep the default picture and show one message.
    for (const QString& bad : {files.filePath(QStringLiteral("missing.png")), text, huge, beyondQt, headerOnly}) {
        // openPaths queues the path the next open dialog returns, and shown collects the messages
        // shown.
        dialogs_.shown.clear();
        dialogs_.openPaths.push_back(bad);
        ClickInFrame("skin_Custom");
        ExpectPicture(QStringLiteral("common/background.png"));
        // One message per bad file, not one for each failed step.
        ASSERT_EQ(dialogs_.shown.size(), 1u) << bad.toStdString();
        EXPECT_EQ(dialogs_.shown[0].text, ui::SkinPictureUnreadableText());
    }
    // The receiver refuses such a picture whoever announces it.
    ui::SkinChangedObserver().Announce(ui::SkinChangedParam{false, 0, text});
    // The announcement skips the frame's own checks, yet the window still keeps the default
    // picture.
    ExpectPicture(QStringLiteral("common/background.png"));

    dialogs_.shown.clear();
    dialogs_.openPaths.push_back(QString());  // cancelled
    ClickInFrame("skin_Custom");
    ExpectPicture(QStringLiteral("common/background.png"));

    dialogs_.openPaths.push_back(good);
    ClickInFrame("skin_Custom");
    // A readable file of the user's is shown with no message.
    ExpectPicture(good);
    EXPECT_TRUE(dialogs_.shown.empty());
    // A file of the user's is not recorded.
    EXPECT_EQ(Ini()->flags, recorded.flags);
    EXPECT_EQ(Ini()->image, recorded.image);
}

// WCAG contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each sRGB channel is made linear and then weighted. White gives 1 and
    // black 0, so their ratio is 1.05 / 0.05 = 21.
    auto lum = [](const QColor& c) {
        // For example, a channel of 0.5 gives ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214.
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    // The result is at least 1, whichever order the colours come in.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a widget's text is drawn on: its own ground for views and buttons,
// else that of the nearest widget that paints one.
QColor Ground(QWidget* w) {
    // Views and line edits draw their text on the Base colour.
    if (qobject_cast<QAbstractItemView*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr)
        return w->palette().color(QPalette::Base);
    if (qobject_cast<QAbstractButton*>(w) != nullptr) return w->palette().color(w->backgroundRole());
    // Walks up from the widget itself to the first one that paints its own ground. ensurePolished
    // applies style sheets before attributes and palette are read.
    for (QWidget* a = w; a != nullptr; a = a->parentWidget()) {
        a->ensurePolished();
        if (a->autoFillBackground() || a->testAttribute(Qt::WA_StyledBackground) || a->isWindow())
            return a->palette().color(a->backgroundRole());
    }
    return w->palette().color(w->backgroundRole());
}

// Every visible, enabled text below top stands out from what it is drawn on
// (a disabled control may be dim).
void ExpectLegible(QWidget* top, const char* where) {
    // findChildren searches all descendants by default, and top is added so it is checked too.
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    int checked = 0;
    for (QWidget* w : widgets) {
        // Hidden widgets are skipped, and so are disabled ones, which may be dim.
        if (!w->isVisible() || !w->isEnabled()) continue;
        const bool view =
            qobject_cast<QAbstractItemView*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr;
        // Only labels, buttons, item views and line edits are checked.
        if (qobject_cast<QLabel*>(w) == nullptr && qobject_cast<QAbstractButton*>(w) == nullptr && !view)
            continue;
        w->ensurePolished();
        // Views draw text in the Text role, other widgets in their foreground role.
        const QColor text =
            view ? w->palette().color(QPalette::Text) : w->palette().color(w->foregroundRole());
        const QColor ground = Ground(w);
        // 4.5 is the threshold required here. A failure names the class, the object name and both
        // colours.
        EXPECT_GE(Contrast(text, ground), 4.5)
            << where << ": " << w->metaObject()->className() << " " << w->objectName().toStdString() << " "
            << text.name().toStdString() << " on " << ground.name().toStdString();
        ++checked;
    }
    // Keeps the check from passing when no widget was looked at.
    EXPECT_GT(checked, 0) << where;
}

TEST_F(SkinFrameTest, FileDialogsMenusAndTheMessageWindowAreLegibleOnTheSkin) {
    // The open and save dialogs as the program's own (not the desktop's) show them.
    for (QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        QFileDialog dialog(wnd_.get());
        // The widget dialog is built in process, so its children can be inspected.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        dialog.setNameFilter(ui::QtNameFilter(ui::kProfileFilter));
        // It must be shown, because ExpectLegible skips hidden widgets.
        dialog.show();
        ExpectLegible(&dialog, mode == QFileDialog::AcceptOpen ? "open dialog" : "save dialog");
    }

    QMenu* tray = nullptr;
    // The tray-menu timer message builds the menu that TrayMenu then returns.
    wnd_->HandleMessage(kMsgTimer, CMainWnd::kTimerTrayMenu, 0);
    tray = wnd_->TrayMenu();
    ASSERT_NE(tray, nullptr);
    tray->ensurePolished();
    // The menu is checked as a whole, by its window text on its window colour.
    EXPECT_GE(Contrast(tray->palette().color(QPalette::WindowText), tray->palette().color(QPalette::Window)),
              4.5);
    tray->close();

    ui::CMsgWnd box(wnd_.get());
    box.Build();
    box.Setup(QString(), QStringLiteral("message_text_5"), 96, true, ui::kConfirmCancel);
    box.show();
    ExpectLegible(&box, "message window");
}

// Announcements reach receivers in registration order, each once; a receiver
// that goes away leaves the observer.
TEST(SkinChangedObserver, AnnouncesInRegistrationOrderAndForgetsReceiversThatGo) {
    // Records its id and each payload it receives, and accepts every announcement.
    struct Receiver : ui::ReceiverImpl<int> {
        Receiver(std::vector<std::pair<int, int>>& log, int id) : log_(log), id_(id) {}
        bool Receive(int p) override {
            log_.emplace_back(id_, p);
            return true;
        }
        std::vector<std::pair<int, int>>& log_;
        int id_;
    };
    std::vector<std::pair<int, int>> log;
    ui::ObserverImpl<int> observer;
    Receiver first(log, 1);
    auto second = std::make_unique<Receiver>(log, 2);
    Receiver third(log, 3);
    // Registered in the order third, first, second. The second registration of first adds nothing,
    // so each receiver appears once in the log.
    observer.Register(&third);
    observer.Register(&first);
    observer.Register(second.get());
    observer.Register(&first);  // once only
    observer.Announce(7);
    EXPECT_EQ(log, (std::vector<std::pair<int, int>>{{3, 7}, {1, 7}, {2, 7}}));

    log.clear();
    // second is destroyed without calling Unregister and third is unregistered directly, so only
    // first should hear the next announcement.
    second.reset();
    observer.Unregister(&third);
    observer.Announce(8);
    EXPECT_EQ(log, (std::vector<std::pair<int, int>>{{1, 8}}));
}

}  // namespace
}  // namespace r88
