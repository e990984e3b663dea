// The shooting-assist panel on its real layout, driven by the user actions
// the window's dispatcher reports, against pattern files in a temporary
// folder.
#include "mouse/qt/shoot_control_ui.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <fstream>
#include <memory>

#include "app/layout_tags.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/ui_fixture.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/skin_loader.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {
namespace {

// What the bullet editor shows.
struct Shown {
    // gun and bullet are the store's zero-based selection. index is the label's text, which
    // Expected builds as bullet + 1, so bullet 2 shows "3".
    int gun;
    int bullet;
    QString index;
    // left and up are the check states of the two direction buttons. xText and yText are the texts
    // those buttons show, and those texts change with the check state.
    bool left;
    QString xText;
    bool up;
    QString yText;
    // The three edits are compared as text, so an edit left empty or holding letters shows up as a
    // mismatch rather than as 0.
    QString x, y, delay;
    // The defaulted comparison covers every field, so one EXPECT_EQ checks the whole editor at
    // once.
    bool operator==(const Shown&) const = default;
};

// gtest finds this overload for Shown and uses it in failure messages, so a mismatch prints
// readable fields instead of raw bytes.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{gun " << s.gun << " bullet " << s.bullet << " index " << s.index.toStdString() << " | " << s.left
        << " " << s.xText.toStdString() << " | " << s.up << " " << s.yText.toStdString() << " | "
        << s.x.toStdString() << " " << s.y.toStdString() << " " << s.delay.toStdString() << "}";
}

// Looks a text identifier up in the currently loaded language, so expectations follow whatever
// language the test has loaded.
QString Text(const char* id) {
    return ui::TextOf(QLatin1String(id));
}

// The editor showing gun/bullet with the given values.
Shown Expected(int gun, int bullet, bool left, bool up, int x, int y, int delay) {
    // The direction texts follow the check states. For example, Expected(2, 2, true, true, 12, 34,
    // 56) expects index "3", the left and up texts, and edits reading "12", "34" and "56".
    return {gun,
            bullet,
            QString::number(bullet + 1),
            left,
            Text(left ? "mouse_move_to_left_text" : "mouse_move_to_right_text"),
            up,
            Text(up ? "mouse_move_to_up_text" : "mouse_move_to_down_text"),
            QString::number(x),
            QString::number(y),
            QString::number(delay)};
}

// Builds the real panel from its layout file inside a window. The fixture is also the notification
// handler, so clicks reach the panel through the dispatcher the same way they do in the main
// window.
class ShootControlTest : public test::SkinTest, public ui::INotifyHandler {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // user_ is the device folder, factory_ the factory folder, and other_ holds exported and
        // imported files outside both.
        ASSERT_TRUE(user_.isValid() && factory_.isValid() && other_.isValid());
        // English is loaded before the layout is built, and Expected looks its texts up in the
        // same language.
        LoadLanguage("en");
        ui::CSkinLoader loader(&tags_);
        // The layout's root must be a CShootControlUI; if the cast below fails, the setup stops.
        QWidget* root = loader.LoadLayout(QStringLiteral("XML/CustomControlXML/ShootControl.ui"), &window_);
        ASSERT_NE(root, nullptr) << loader.Error().toStdString();
        panel_ = qobject_cast<CShootControlUI*>(root);
        ASSERT_NE(panel_, nullptr);
        (new QVBoxLayout(&window_))->addWidget(panel_);
        // The dispatcher reports user actions in window_ to this fixture's Notify, which passes
        // each one to the panel.
        dispatcher_ = std::make_unique<ui::CNotifyDispatcher>(&window_, this);
        // BindControls looks up the panel's named controls; the first test checks through
        // ControlsFound that all of them were found.
        panel_->BindControls();
        // File dialogs answer from the savePaths and openPaths queues, and message boxes are
        // recorded in shown instead of waiting for a user.
        panel_->SetDialogs(&dialogs_);
        // Folder adds the trailing slash, because the store appends file names straight onto these
        // paths.
        panel_->SetFolders(Folder(user_), Folder(factory_));
        // The window must be shown for Click's visibility check and for the width checks in the
        // language test.
        window_.resize(900, 520);
        window_.show();
    }

    // Unloads the language so the next test does not start with whatever this one left loaded,
    // such as zh_CN from the language test.
    void TearDown() override { ui::CLanguage::Instance().Load(QString()); }

    static void LoadLanguage(const char* name) {
        ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() +
                                                   QStringLiteral("/share/vantiro-r88/lang/") +
                                                   QLatin1String(name) + QStringLiteral(".qm")));
    }

    // The main window hands the panel every notification of the page.
    void Notify(const ui::Notification& n) override { panel_->HandleNotification(n); }

    // Gives the folder path with a trailing slash.
    static std::string Folder(const QTemporaryDir& dir) { return dir.path().toStdString() + "/"; }
    QString OtherPath(const char* name) const {
        return other_.path() + QLatin1Char('/') + QLatin1String(name);
    }

    template <class T = QWidget>
    T* Control(const QString& name) {
        // A missing control is reported as a failure that names it, and the null pointer is still
        // returned to the caller.
        T* c = ui::FindControl<T>(panel_, name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    template <class T = QWidget>
    T* Control(const char* name) {
        return Control<T>(QLatin1String(name));
    }
    void Click(const QString& name) {
        auto* b = Control<QAbstractButton>(name);
        ASSERT_NE(b, nullptr);
        // Clicks only a button a user could click, so a hidden or disabled control fails the test
        // instead of being pressed.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void Click(const char* name) { Click(QLatin1String(name)); }
    // Options are named by a prefix and a zero-based index; for example, ClickGun(2) clicks
    // "shoot_gun_op_2".
    void ClickGun(int g) { Click(QStringLiteral("shoot_gun_op_%1").arg(g)); }
    void ClickBullet(int b) { Click(QStringLiteral("bullet_op_%1").arg(b)); }
    void Type(const char* edit, const QString& text) {
        auto* e = Control<QLineEdit>(edit);
        // Selecting all first makes the typed text replace the old value instead of being added to
        // it. keyClicks sends real key events, so the edit reacts as it would to a user.
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    // The options that are selected, as numbers ("" when none, "0 2" for two).
    QString Selected(const char* prefix, int count) {
        // Collects the numbers of the checked options, so a correct editor gives exactly one
        // number.
        QStringList on;
        for (int i = 0; i < count; ++i)
            if (Control<QAbstractButton>(QLatin1String(prefix) + QString::number(i))->isChecked())
                on << QString::number(i);
        return on.join(QLatin1Char(' '));
    }

    // Also checks that exactly the store's gun and bullet options are checked and that the gun
    // picture page matches the gun, before reading the editor's values.
    Shown Editor() {
        auto* x = Control<QAbstractButton>(CShootControlUI::kXCheck);
        auto* y = Control<QAbstractButton>(CShootControlUI::kYCheck);
        EXPECT_EQ(Selected(CShootControlUI::kGunOptionPrefix, kShootGunCount),
                  QString::number(panel_->Store().SelectedGun()));
        EXPECT_EQ(Selected(CShootControlUI::kBulletOptionPrefix, kShootBulletCount),
                  QString::number(panel_->Store().SelectedBullet()));
        EXPECT_EQ(Control<QStackedWidget>(CShootControlUI::kGunPictures)->currentIndex(),
                  panel_->Store().SelectedGun());
        return {panel_->Store().SelectedGun(),
                panel_->Store().SelectedBullet(),
                Control<QLabel>(CShootControlUI::kBulletIndex)->text(),
                x->isChecked(),
                x->text(),
                y->isChecked(),
                y->text(),
                Control<QLineEdit>(CShootControlUI::kXEdit)->text(),
                Control<QLineEdit>(CShootControlUI::kYEdit)->text(),
                Control<QLineEdit>(CShootControlUI::kDelayEdit)->text()};
    }

    // Member order matters: dispatcher_ is declared after window_, so it is destroyed before the
    // window it watches.
    QTemporaryDir user_, factory_, other_;
    QWidget window_;
    CLayoutTagTable tags_;
    CShootControlUI* panel_ = nullptr;
    std::unique_ptr<ui::CNotifyDispatcher> dispatcher_;
    test::CScriptedDialogs dialogs_;
};

TEST_F(ShootControlTest, ASavedBulletShowsAgainWhenSelectedAgain) {
    EXPECT_TRUE(panel_->ControlsFound());
    // A fresh panel starts on gun 0, bullet 0, with an empty bullet.
    EXPECT_EQ(Editor(), Expected(0, 0, false, false, 0, 0, 0));

    ClickGun(2);
    ClickBullet(2);
    // Both direction buttons are toggled on without saving.
    Click(CShootControlUI::kXCheck);
    Click(CShootControlUI::kYCheck);
    // A toggled direction names itself before anything is saved.
    EXPECT_EQ(Editor(), Expected(2, 2, true, true, 0, 0, 0));
    Type(CShootControlUI::kXEdit, QStringLiteral("12"));
    Type(CShootControlUI::kYEdit, QStringLiteral("34"));
    Type(CShootControlUI::kDelayEdit, QStringLiteral("56"));
    // Saving writes the bullet's direction, amounts and delay into gun 2's file in the device
    // folder.
    Click(CShootControlUI::kSaveButton);

    // Away and back: to the next bullet, to another gun, then to gun 2 again.
    Click(CShootControlUI::kNextButton);
    // The next bullet, 3, was never saved, so it shows empty.
    EXPECT_EQ(Editor(), Expected(2, 3, false, false, 0, 0, 0));
    ClickGun(0);
    // Changing the gun keeps the bullet selection, so gun 0 shows its bullet 3.
    EXPECT_EQ(Editor(), Expected(0, 3, false, false, 0, 0, 0));
    ClickGun(2);
    Click(CShootControlUI::kPreviousButton);
    // Stepping back to bullet 2 of gun 2 shows the saved values again.
    EXPECT_EQ(Editor(), Expected(2, 2, true, true, 12, 34, 56));

    // A fresh panel on the same folder reads it from the file.
    CShootControlUI other;
    // This panel has no layout; only its store is used, and that store reads gun 2 from the file
    // written above.
    other.SetFolders(Folder(user_), Folder(factory_));
    EXPECT_EQ(other.Store().Pattern(2)[2], (ShootBullet{true, 12, true, 34, 56}));

    // Text that is not a number saves as 0; the direction cleared saves as right.
    Control<QLineEdit>(CShootControlUI::kXEdit)->setText(QStringLiteral("abc"));
    // After "abc" is set directly, the X button is cleared, so the save stores x as 0 and the X
    // direction as right.
    Click(CShootControlUI::kXCheck);
    Click(CShootControlUI::kSaveButton);
    EXPECT_EQ(Editor(), Expected(2, 2, false, true, 0, 34, 56));
    // Text that is not a number is saved as 0 without any message.
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ShootControlTest, BulletNavigationStopsAtTheEnds) {
    struct Step {
        const char* button;  // nullptr: click bullet option `option`
        int option;
        int bullet;
    };
    // Each step gives the bullet expected after it. Previous at bullet 0 stays at 0, Next at the
    // last bullet (29) stays at 29, and clicking the option that is already selected keeps it
    // selected.
    const Step steps[] = {
        {CShootControlUI::kPreviousButton, 0, 0},
        {nullptr, 29, 29},
        {CShootControlUI::kNextButton, 0, 29},
        {CShootControlUI::kPreviousButton, 0, 28},
        {nullptr, 28, 28},  // the selected option stays selected
        {nullptr, 0, 0},
        {CShootControlUI::kNextButton, 0, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button != nullptr ? s.button : "option");
        if (s.button != nullptr)
            Click(s.button);
        else
            ClickBullet(s.option);
        EXPECT_EQ(Editor(), Expected(0, s.bullet, false, false, 0, 0, 0));
    }
    // Out-of-range selections are clamped to the ends. Bullet 30 becomes 29, bullet -1 becomes 0,
    // and gun 9 becomes the last gun, 3.
    panel_->SelectBullet(30);
    EXPECT_EQ(Editor().bullet, 29);
    panel_->SelectBullet(-1);
    EXPECT_EQ(Editor().bullet, 0);
    panel_->SelectGun(9);
    EXPECT_EQ(Editor().gun, 3);
}

TEST_F(ShootControlTest, ResetImportAndExport) {
    // A factory pattern for gun 1.
    CShootStore factory(Folder(factory_), "");
    factory.SelectGun(1);
    factory.SelectBullet(0);
    ASSERT_TRUE(factory.SaveBullet({true, 5, false, 6, 7}));
    // Binding the folders again makes the panel's store read the factory file that was just
    // written.
    panel_->SetFolders(Folder(user_), Folder(factory_));

    ClickGun(1);
    // Gun 1 has no file in the device folder, so it shows the factory bullet.
    EXPECT_EQ(Editor(), Expected(1, 0, true, false, 5, 6, 7));
    Type(CShootControlUI::kXEdit, QStringLiteral("99"));
    Click(CShootControlUI::kSaveButton);
    EXPECT_EQ(Editor(), Expected(1, 0, true, false, 99, 6, 7));
    // Reset discards the saved 99 and brings the factory value back.
    Click(CShootControlUI::kResetButton);
    EXPECT_EQ(Editor(), Expected(1, 0, true, false, 5, 6, 7));

    // Exported from gun 1, imported into gun 3.
    dialogs_.savePaths.push_back(OtherPath("gun1.Shoot"));
    // The export dialog answers with the queued path.
    Click(CShootControlUI::kExportButton);
    // Nothing on the panel changes: a notice names the file.
    const ui::CToast* toast = ui::CToast::Of(panel_);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(toast->text().contains(OtherPath("gun1.Shoot"))) << toast->text().toStdString();
    // Gun 3 has no factory file and is empty.
    ClickGun(3);
    EXPECT_EQ(Editor(), Expected(3, 0, false, false, 0, 0, 0));
    dialogs_.openPaths.push_back(OtherPath("gun1.Shoot"));
    Click(CShootControlUI::kImportButton);
    EXPECT_EQ(Editor(), Expected(3, 0, true, false, 5, 6, 7));
    // The import copies the whole pattern, not only the bullet shown.
    EXPECT_EQ(panel_->Store().Pattern(3), panel_->Store().Pattern(1));
    EXPECT_TRUE(dialogs_.shown.empty());

    // A file that is not a pattern is refused with a message; a cancelled
    // dialog does nothing.
    std::ofstream(OtherPath("text.Shoot").toStdString()) << "not json";
    // The next Import answers with a file that is not a pattern.
    dialogs_.openPaths.push_back(OtherPath("text.Shoot"));
    ClickGun(0);
    Click(CShootControlUI::kImportButton);
    // The refusal is shown once, as a text identifier rather than as literal text.
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text, QStringLiteral("shoot_import_refused_text"));
    EXPECT_TRUE(dialogs_.shown[0].textIsIdentifier);
    // No open path is queued now, so the dialog acts as cancelled: no message appears and gun 0
    // stays empty.
    Click(CShootControlUI::kImportButton);
    EXPECT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(Editor(), Expected(0, 0, false, false, 0, 0, 0));
}

TEST_F(ShootControlTest, EveryTextFitsInBothLanguages) {
    for (const char* language : {"en", "zh_CN"}) {
        SCOPED_TRACE(language);
        LoadLanguage(language);
        // Texts are applied again after each language switch.
        ui::ResolveTexts(panel_);
        // Selecting the current bullet again redraws the editor's own texts in the new language.
        panel_->SelectBullet(panel_->Store().SelectedBullet());
        // Pending events are processed so that the layout has new sizes before widths are
        // compared.
        QTest::qWait(0);
        for (QWidget* w : panel_->findChildren<QWidget*>()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
            if (text.isEmpty() || !w->isVisible()) continue;
            // An underscore means an identifier was shown instead of its text.
            EXPECT_FALSE(text.contains(QLatin1Char('_'))) << w->objectName().toStdString();
            // A widget narrower than its minimum size hint would cut off its text.
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
        }
    }
}

}  // namespace
}  // namespace r88
