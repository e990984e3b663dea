// The macro panel on its real layout, driven by the user actions the
// window's dispatcher reports, against a recording page and a scripted
// capture host.
#include "macro/qt/macro_control_ui.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <fstream>
#include <functional>
#include <memory>

#include "app/layout_tags.h"
#include "macro/macro_store.h"
#include "macro/qt/macro_page.h"
#include "platform/json_file.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/ui_fixture.h"
#include "tests/ui/wait.h"
#include "ui/find_control.h"
#include "ui/notify.h"
#include "ui/skin_loader.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {
namespace {

// The recording tests feed these as capture scan codes: a key-down of kScanA is expected to show
// as keyboard_key_A and to be saved as key code 0x04, the same event as kKeyADown.
constexpr std::uint8_t kScanA = 0x1E;
constexpr std::uint8_t kScanB = 0x30;

// Capture host handed to the panel: each call is recorded in the public fields, and the answers
// come from fields each test sets before acting.
class ScriptedHost : public IMacroPanelHost {
public:
    // Returned by BeginCapture; false makes the panel stay out of recording, as the
    // refused-capture test checks.
    bool accept = true;
    // False means only the panel's own window input is captured, which the tests expect to show
    // the window-only hint.
    bool desktop = true;
    // With desktop true, true here is expected to show the keys-reach-others hint and false to
    // hide the hint.
    bool reachOthers = false;
    // Kinds passed to BeginCapture, in order: the Start button passes 4, the fixed-delay radio 16.
    std::vector<int> begun;
    int ended = 0;
    std::vector<QPoint> menus;

    // The kind is recorded even when the capture is refused, so a test can tell a refused start
    // from no attempt.
    bool BeginCapture(int kind) override {
        begun.push_back(kind);
        return accept;
    }
    void EndCapture() override { ++ended; }
    bool DesktopCapture() const override { return desktop; }
    bool KeysReachOtherPrograms() const override { return reachOthers; }
    void OpenRowMenu(QPoint globalPos) override { menus.push_back(globalPos); }
};

// Counts the panel's calls back to its page: list changes after add, delete or rename, saves after
// a successful write.
class RecordingPage : public IMacroPage {
public:
    int listChanges = 0;
    int saves = 0;
    void MacroListChanged() override { ++listChanges; }
    void MacrosSaved() override { ++saves; }
};

// What one row shows.
struct Row {
    QString name;
    // The label's "style" property, not its stylesheet, as read by Shown.
    QString nameStyle;
    QString mark;
    QString markStyle;
    QString delay;
    // Defaulted equality lets EXPECT_EQ compare whole rows and vectors of rows.
    bool operator==(const Row&) const = default;
};

// GoogleTest picks this up to print a Row in a failure message instead of its raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.name.toStdString() << " " << r.nameStyle.toStdString() << " | " << r.mark.toStdString()
        << " " << r.markStyle.toStdString() << " | " << r.delay.toStdString() << "}";
}

// Delay 120 ms; in the first test it shows as the row's delay text "120".
const MacroEvent kKeyADown{"down", kMacroTypeKey, 0x04, 120};
const MacroEvent kLeftUp{"up", kMacroTypeMouseButton, 0x01, 30};
// The stored delay 70000 is above what a row shows: the first test expects this row's delay edit
// to read "65535".
const MacroEvent kMoveUp{"down", kMacroTypeMoveY, 15, 70000};

// Builds the panel from its real layout file inside window_, and routes every notification raised
// in the window back to the panel through Notify, as the main window would.
class MacroControlTest : public test::SkinTest, public ui::INotifyHandler {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        // The temporary directory is the macro folder for the whole test and is removed with the
        // fixture.
        ASSERT_TRUE(home_.isValid());
        // The language is loaded before the layout, so translated texts are in place when the rows
        // are first built.
        ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() +
                                                   QStringLiteral("/share/vantiro-r88/lang/en.qm")));
        ui::CSkinLoader loader(&tags_);
        QWidget* root = loader.LoadLayout(QStringLiteral("XML/CustomControlXML/MacroControl.ui"), &window_);
        ASSERT_NE(root, nullptr) << loader.Error().toStdString();
        // The layout's root must itself be the panel class; any other root fails the cast and the
        // test.
        panel_ = qobject_cast<CMacroControlUI*>(root);
        ASSERT_NE(panel_, nullptr);
        (new QVBoxLayout(&window_))->addWidget(panel_);
        // The dispatcher calls this fixture's Notify for notifications from controls in window_.
        dispatcher_ = std::make_unique<ui::CNotifyDispatcher>(&window_, this);
        panel_->BindControls();
        panel_->SetPage(&page_);
        panel_->SetHost(&host_);
        panel_->SetDialogs(&dialogs_);
        // The panel reads time only through this clock, so the recording tests set delays by
        // moving now_: adding 120 between two events gives the first of them a delay of 120.
        panel_->SetClock([this] { return now_; });
        window_.resize(900, 520);
        window_.show();
    }

    // CLanguage is a single shared instance; loading an empty path keeps a language loaded by one
    // test, such as zh_CN, from carrying into the next.
    void TearDown() override { ui::CLanguage::Instance().Load(QString()); }

    // The main window hands the panel every notification of the page.
    void Notify(const ui::Notification& n) override { panel_->HandleNotification(n); }

    // Folder with a trailing slash, the form passed both to CMacroStore and to SetFolder.
    std::string Folder() const { return home_.path().toStdString() + "/"; }

    // Macros written as files, then the panel pointed at the folder.
    void MakeMacros(const std::vector<std::vector<MacroEvent>>& macros) {
        // Files are written through a separate store, so the panel sees them only as files on disk
        // once SetFolder points it there; AddMacro names them macro_1, macro_2 and so on.
        CMacroStore store(Folder());
        for (const std::vector<MacroEvent>& events : macros) {
            const MacroAdded added = store.AddMacro();
            // A negative index means AddMacro could not add a macro.
            ASSERT_GE(added.index, 0);
            ASSERT_TRUE(store.SaveMacroEvents(added.index, added.name, events));
        }
        panel_->SetFolder(Folder());
    }
    // A fresh store reads the file itself, so tests compare what reached disk, not what the panel
    // holds.
    std::vector<MacroEvent> Saved(int index) const { return CMacroStore(Folder()).LoadMacroEvents(index); }

    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can only be used in functions
    // returning void; a missing control still returns null and fails the test.
    template <class T = QWidget>
    T* Control(const char* name) {
        T* c = ui::FindControl<T>(panel_, QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QListWidget* Names() { return Control<QListWidget>(CMacroControlUI::kNameList); }
    QListWidget* Rows() { return Control<QListWidget>(CMacroControlUI::kActionList); }

    // A user's click on a list item or a button.
    void ClickItem(QListWidget* list, int row) {
        // A real mouse click at the item's centre, so the list sees a user's press; the first test
        // shows that only becoming current, through focus, loads nothing.
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    void Click(const char* name) {
        // Asserting visibility and enablement first turns a click that Qt would ignore into a
        // failure instead of a silent no-op.
        auto* b = Control<QAbstractButton>(name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void Type(QLineEdit* edit, const QString& text) {
        // Selecting everything first makes the typed text replace the old one; keyClicks goes
        // through the edit's validator, so rejected characters never appear.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // A row's content is the widget set on its item, not the item's own text.
    QWidget* RowWidget(int row) { return Rows()->itemWidget(Rows()->item(row)); }
    QLineEdit* Delay(int row) {
        return RowWidget(row)->findChild<QLineEdit*>(CMacroControlUI::kRowDelayEdit);
    }
    Row Shown(int row) {
        QWidget* w = RowWidget(row);
        if (w == nullptr) return {};
        // A row is expected to have exactly three direct children: name label, mark label and
        // delay edit, in that order; anything else yields an empty Row, so the comparison fails
        // instead of crashing.
        const QList<QWidget*> parts = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (parts.size() != 3) return {};
        auto* name = qobject_cast<QLabel*>(parts[0]);
        auto* mark = qobject_cast<QLabel*>(parts[1]);
        auto* delay = qobject_cast<QLineEdit*>(parts[2]);
        if (name == nullptr || mark == nullptr || delay == nullptr) return {};
        return {name->text(), name->property("style").toString(), mark->text(),
                mark->property("style").toString(), delay->text()};
    }
    // Texts come from ui::TextOf in the current language; the mark style is the down style only
    // for macro_action_down, and the up style for any other mark id.
    static Row KeyRow(const char* nameId, const char* markId, const char* delay) {
        return {
            ui::TextOf(QLatin1String(nameId)), "macro_label_keyboard_style",
            ui::TextOf(QLatin1String(markId)),
            markId == std::string("macro_action_down") ? "macro_label_down_style" : "macro_label_up_style",
            delay};
    }
    // Same texts as a key row; only the name style differs.
    static Row MouseRow(const char* nameId, const char* markId, const char* delay) {
        Row r = KeyRow(nameId, markId, delay);
        r.nameStyle = "macro_label_mouse_style";
        return r;
    }
    std::vector<Row> AllShown() {
        std::vector<Row> rows;
        for (int i = 0; i < Rows()->count(); ++i) rows.push_back(Shown(i));
        return rows;
    }

    bool WaitUntilRowVisible(int row) {
        // Polls, because the list may scroll to the row only once the event loop has run; the row
        // counts as visible only when its whole rect lies inside the viewport.
        return test::WaitUntil([&] {
            QListWidgetItem* item = Rows()->item(row);
            return item != nullptr && Rows()->viewport()->rect().contains(Rows()->visualItemRect(item));
        });
    }

    // A key as the capture hands it over.
    void Input(unsigned message, std::uint8_t scan) { panel_->OnKeyMessage(4, message, scan, false); }

    // Table the skin loader fills while building the layout.
    CLayoutTagTable tags_;
    QTemporaryDir home_;
    QWidget window_;
    CMacroControlUI* panel_ = nullptr;
    std::unique_ptr<ui::CNotifyDispatcher> dispatcher_;
    RecordingPage page_;
    ScriptedHost host_;
    test::CScriptedDialogs dialogs_;
    // Starting time of the panel's clock; only the differences between readings end up as delays.
    std::int64_t now_ = 1000;
};

// The first macro is empty, the second holds a key, a mouse button and a move.
TEST_F(MacroControlTest, AClickedMacroShowsItsRowsAndCancelRestoresAnEditedDelay) {
    MakeMacros({{}, {kKeyADown, kLeftUp, kMoveUp}});
    // The row editor stays hidden until a macro is clicked.
    EXPECT_FALSE(Control(CMacroControlUI::kActionLayout)->isVisible());
    ASSERT_EQ(Names()->count(), 2);
    EXPECT_EQ(Names()->item(1)->text(), QStringLiteral("macro_2"));
    // Each name item carries its macro's id in Qt::UserRole, matching the editor's macro list.
    EXPECT_EQ(Names()->item(1)->data(Qt::UserRole).toString().toStdString(), panel_->Editor().Macros()[1].id);

    // Focus alone makes an item current, which loads nothing.
    window_.activateWindow();
    // Focusing the list makes an item current in Qt, yet the editor's selection stays -1: only a
    // click selects a macro.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    Names()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Names()->hasFocus());
    EXPECT_EQ(panel_->Editor().SelectedMacro(), -1);

    ClickItem(Names(), 1);
    EXPECT_EQ(panel_->Editor().SelectedMacro(), 1);
    EXPECT_TRUE(Control(CMacroControlUI::kActionLayout)->isVisible());
    // The move row shows its distance 15 as its mark and its delay capped at 65535, though the
    // file holds 70000.
    const Row move{ui::TextOf(QStringLiteral("mouse_move_to_up_text")), "macro_label_mouse_style", "15",
                   "macro_move_text_style", "65535"};
    const std::vector<Row> file = {KeyRow("keyboard_key_A", "macro_action_down", "120"),
                                   MouseRow("mouse_key_left", "macro_action_up", "30"), move};
    EXPECT_EQ(AllShown(), file);
    QWidget* row = RowWidget(0);
    EXPECT_EQ(row->objectName(), QLatin1String(CMacroControlUI::kActionRow));
    EXPECT_EQ(row->height(), 30);
    EXPECT_EQ(Delay(0)->height(), 25);
    EXPECT_EQ(Delay(0)->maxLength(), 6);

    // Only digits up to 65535 can be typed.
    for (const auto& [typed, shown] : {std::pair{"12a3", "123"}, {"70000", "7000"}, {"500", "500"}}) {
        // Each text replaces the last: "12a3" loses the letter, and "70000" stops at "7000"
        // because one more 0 would pass 65535.
        Type(Delay(0), QLatin1String(typed));
        EXPECT_EQ(Delay(0)->text(), QLatin1String(shown)) << typed;
    }
    // Cancel puts back the stored delays and writes nothing.
    Click("macro_btn_cancel");
    EXPECT_EQ(AllShown(), file);
    EXPECT_EQ(page_.saves, 0);

    // Saved, the file takes what the edits show.
    Type(Delay(1), QStringLiteral("007"));
    // "007" is saved as the number 7, and after the save the edit shows "7".
    Click("macro_btn_save");
    EXPECT_EQ(page_.saves, 1);
    ASSERT_EQ(Saved(1).size(), 3u);
    EXPECT_EQ(Saved(1)[1].delay, 7);
    EXPECT_EQ(Delay(1)->text(), QStringLiteral("7"));

    // Another language names the rows again.
    ASSERT_TRUE(ui::CLanguage::Instance().Load(test::BinaryDir() +
                                               QStringLiteral("/share/vantiro-r88/lang/zh_CN.qm")));
    // Rows already shown are named again in the new language; comparing with the English "Press"
    // shows the mark really changed.
    EXPECT_EQ(Shown(0).mark, ui::TextOf(QStringLiteral("macro_action_down")));
    EXPECT_NE(Shown(0).mark, QStringLiteral("Press"));
}

TEST_F(MacroControlTest, AMovedRowShowsItsStoredDelayNotAnUnsavedEdit) {
    // Each case selects a row, types 500 into its delay, then presses a move button; the cases run
    // on one list, each starting from a cancel.
    struct Case {
        int row;
        const char* button;
        int to;
    };
    const Case cases[] = {
        {0, "macro_btn_down", 1},       {2, "macro_btn_up", 1}, {2, "macro_btn_uptop", 0},
        {0, "macro_btn_downbottom", 2}, {0, "macro_btn_up", 0},  // the first row stays, and so does its edit
    };
    // All three events in one macro, so rows 0 to 2 exist for every case.
    MakeMacros({{kKeyADown, kLeftUp, kMoveUp}});
    const std::vector<MacroEvent> file = Saved(0);
    ClickItem(Names(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click("macro_btn_cancel");
        const Row before = Shown(c.row);
        ClickItem(Rows(), c.row);
        ASSERT_EQ(panel_->Editor().SelectedRow(), c.row);
        Type(Delay(c.row), QStringLiteral("500"));
        Click(c.button);
        Row expected = before;
        // A row that moved shows the delay the editor holds, dropping the typed 500; a row that
        // stayed keeps its edit, as in the last case where row 0 cannot go up.
        if (c.to == c.row) expected.delay = QStringLiteral("500");
        EXPECT_EQ(Shown(c.to), expected);
        EXPECT_EQ(Rows()->currentRow(), c.to);
        EXPECT_EQ(panel_->Editor().SelectedRow(), c.to);
        // The list and the editor must keep the same number of rows after every move.
        EXPECT_EQ(static_cast<std::size_t>(Rows()->count()), panel_->Editor().Rows().size());
    }
    // Moves alone write nothing.
    EXPECT_EQ(page_.saves, 0);
    // Moves change only the editor, never the file.
    EXPECT_EQ(Saved(0), file);

    ClickItem(Rows(), 1);
    // Deleting row 1 pulls the move row from row 2 up to row 1.
    Click("macro_btn_delete");
    EXPECT_EQ(Rows()->count(), 2);
    EXPECT_EQ(Shown(1).name, ui::TextOf(QStringLiteral("mouse_move_to_up_text")));
    Click("macro_btn_deleteall");
    EXPECT_EQ(Rows()->count(), 0);
    EXPECT_TRUE(panel_->Editor().Rows().empty());
}

TEST_F(MacroControlTest, ARowMovedOutOfSightIsScrolledIntoView) {
    // Forty identical rows, enough for the scrolling checks below.
    MakeMacros({std::vector<MacroEvent>(40, kKeyADown)});
    ClickItem(Names(), 0);
    ClickItem(Rows(), 0);
    // This edit is on the row about to move, so it is dropped: the row at 39 shows its stored 120.
    Type(Delay(0), QStringLiteral("7"));
    Click("macro_btn_downbottom");
    EXPECT_TRUE(WaitUntilRowVisible(39));
    // Rows scrolled into view are shown in full, edited ones with their edits.
    EXPECT_EQ(Shown(39), KeyRow("keyboard_key_A", "macro_action_down", "120"));
    // Row 38 is edited while row 39 stays selected; uptop then moves row 39 to the top, pushing
    // this edited row down to 39, out of view.
    Type(Delay(38), QStringLiteral("9"));
    Click("macro_btn_uptop");
    EXPECT_TRUE(WaitUntilRowVisible(0));
    EXPECT_EQ(Shown(0), KeyRow("keyboard_key_A", "macro_action_down", "120"));
    Click("macro_btn_save");
    const std::vector<MacroEvent> saved = Saved(0);
    ASSERT_EQ(saved.size(), 40u);
    // The row taken to the top is the one moved down first, saved with its stored delay.
    EXPECT_EQ(saved[0].delay, 120);  // moved rows show and save their own delay
    EXPECT_EQ(saved[39].delay, 9);   // the edit of a row out of view is kept
}

TEST_F(MacroControlTest, InsertedMouseStepsAndMovesFollowTheSelectedRowAndAreSaved) {
    MakeMacros({{kKeyADown, kLeftUp}});
    ClickItem(Names(), 0);
    ClickItem(Rows(), 0);

    // The menu command inserts a down and an up of the back button, each with delay 50, after the
    // selected row, selects the last of them (row 2) and saves at once: four events on disk and
    // one save.
    EXPECT_TRUE(panel_->HandleMenuCommand(QStringLiteral("back_click")));
    const std::vector<Row> withClick = {KeyRow("keyboard_key_A", "macro_action_down", "120"),
                                        MouseRow("mouse_key_back", "macro_action_down", "50"),
                                        MouseRow("mouse_key_back", "macro_action_up", "50"),
                                        MouseRow("mouse_key_left", "macro_action_up", "30")};
    EXPECT_EQ(AllShown(), withClick);
    EXPECT_EQ(Rows()->currentRow(), 2);
    EXPECT_EQ(Saved(0).size(), 4u);
    EXPECT_EQ(page_.saves, 1);
    // A command the panel does not know is refused with false.
    EXPECT_FALSE(panel_->HandleMenuCommand(QStringLiteral("sideways_click")));

    Type(Control<QLineEdit>("mouse_y_up_edit"), QStringLiteral("15"));
    // The move is inserted after the selected row 2, so it lands at row 3 with delay 50, and is
    // saved at once.
    Click("macro_inset_moveupkey_btn");
    ASSERT_EQ(Rows()->count(), 5);
    EXPECT_EQ(Shown(3), (Row{ui::TextOf(QStringLiteral("mouse_move_to_up_text")), "macro_label_mouse_style",
                             "15", "macro_move_text_style", "50"}));
    EXPECT_EQ(Saved(0)[3], (MacroEvent{"down", kMacroTypeMoveY, 15, 50}));
    // The distance is a byte: nothing above 255 can be typed.
    Type(Control<QLineEdit>("mouse_y_up_edit"), QStringLiteral("300"));
    EXPECT_EQ(Control<QLineEdit>("mouse_y_up_edit")->text(), QStringLiteral("30"));

    // A right click on a row selects it and opens the row menu there.
    QLabel* name = RowWidget(1)->findChild<QLabel*>();
    ASSERT_NE(name, nullptr);
    // A context-menu event sent straight to the row's name label, as a right click would produce.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), name->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(name, &menu);
    ASSERT_EQ(host_.menus.size(), 1u);
    // The host is asked to open the row menu at the click's global position.
    EXPECT_EQ(host_.menus[0], name->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(panel_->Editor().SelectedRow(), 1);
    EXPECT_EQ(Rows()->currentRow(), 1);
}

TEST_F(MacroControlTest, DeletingAMacroAsksFirstAndTheLastOneDisablesRecording) {
    MakeMacros({{kKeyADown}});
    const std::string file = CMacroStore(Folder()).GetEventFilePath(panel_->Editor().Macros()[0].id);
    ClickItem(Names(), 0);
    EXPECT_TRUE(Control(CMacroControlUI::kStartButton)->isEnabled());

    // Answer 0 cancels the confirmation: the macro, its rows and its file all stay, and the page
    // hears nothing.
    dialogs_.answers = {0};
    Click("macro_btn_name_sub");
    EXPECT_EQ(dialogs_.ShownTexts(), QStringList{QStringLiteral("message_text_4")});
    // The message is passed as a text identifier, with confirm and cancel buttons.
    EXPECT_TRUE(dialogs_.shown[0].textIsIdentifier);
    EXPECT_EQ(dialogs_.shown[0].buttons, ui::kConfirmCancel);
    EXPECT_EQ(Names()->count(), 1);
    EXPECT_EQ(Rows()->count(), 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
    EXPECT_EQ(page_.listChanges, 0);

    // Answer 1 confirms: the only macro goes, its event file is removed, and with no macro left
    // the Start button is disabled.
    dialogs_.answers = {1};
    Click("macro_btn_name_sub");
    EXPECT_EQ(Names()->count(), 0);
    EXPECT_EQ(Rows()->count(), 0);
    EXPECT_FALSE(Control(CMacroControlUI::kStartButton)->isEnabled());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    EXPECT_EQ(page_.listChanges, 1);

    // A new macro is selected and can be recorded into.
    Click("macro_btn_name_add");
    // The new macro takes the first free name and is selected, so recording is possible again.
    EXPECT_EQ(Names()->currentRow(), 0);
    EXPECT_EQ(Names()->item(0)->text(), QStringLiteral("macro_1"));
    EXPECT_TRUE(Control(CMacroControlUI::kStartButton)->isEnabled());
    EXPECT_EQ(page_.listChanges, 2);
}

TEST_F(MacroControlTest, RenameRefusesATakenNameWithAMessage) {
    MakeMacros({{}, {}});
    ClickItem(Names(), 0);
    // Names are compared without regard to case, so "MACRO_2" is refused against macro_2.
    Type(Control<QLineEdit>(CMacroControlUI::kRenameEdit), QStringLiteral("MACRO_2"));
    Click("macro_btn_name_edit");
    EXPECT_EQ(dialogs_.ShownTexts(), QStringList{QStringLiteral("message_text_5")});
    EXPECT_EQ(Names()->item(0)->text(), QStringLiteral("macro_1"));
    EXPECT_EQ(page_.listChanges, 0);

    Type(Control<QLineEdit>(CMacroControlUI::kRenameEdit), QStringLiteral("Combo"));
    Click("macro_btn_name_edit");
    EXPECT_EQ(Names()->item(0)->text(), QStringLiteral("Combo"));
    // An accepted name is written to the stored macro list as well as shown.
    EXPECT_EQ(CMacroStore(Folder()).LoadMacroList()[0].name, "Combo");
    EXPECT_EQ(page_.listChanges, 1);
}

TEST_F(MacroControlTest, ARecordingFillsRowsWithDelaysAndIsSavedWhenItStops) {
    MakeMacros({{}});
    ClickItem(Names(), 0);
    Click(CMacroControlUI::kStartButton);
    // The Start button asks the host for capture kind 4.
    EXPECT_EQ(host_.begun, std::vector<int>{4});
    EXPECT_TRUE(panel_->Recording());
    for (const char* name : {"macro_name_tab", "macro_tab_macroaction_edit", "macro_tab_macrodelay_edit",
                             CMacroControlUI::kActionList, CMacroControlUI::kStartButton})
        EXPECT_FALSE(Control(name)->isEnabled()) << name;
    EXPECT_TRUE(Control(CMacroControlUI::kStopButton)->isEnabled());

    // Clock at 1000: A goes down.
    Input(macro_msg::kKeyDown, kScanA);
    now_ += 120;
    // At 1120 the auto-repeated down of a key already down adds no row, so four events give four
    // rows.
    Input(macro_msg::kKeyDown, kScanA);  // auto-repeat
    Input(macro_msg::kKeyUp, kScanA);
    now_ += 30;
    Input(macro_msg::kKeyDown, kScanB);
    Input(macro_msg::kKeyUp, kScanB);
    EXPECT_EQ(Rows()->count(), 4);
    QCoreApplication::processEvents();  // as after each captured event
    // Each row's delay is the time to the next event: A down to A up is 1120 minus 1000, 120; A up
    // to B down is 30; B down and B up follow with no time passing, so both are 0.
    EXPECT_EQ(AllShown(), (std::vector<Row>{KeyRow("keyboard_key_A", "macro_action_down", "120"),
                                            KeyRow("keyboard_key_A", "macro_action_up", "30"),
                                            KeyRow("keyboard_key_B", "macro_action_down", "0"),
                                            KeyRow("keyboard_key_B", "macro_action_up", "0")}));
    // The newest recorded row is made current.
    EXPECT_EQ(Rows()->currentRow(), 3);

    // The click that stops the recording is not recorded; a click elsewhere is.
    QWidget* stop = Control(CMacroControlUI::kStopButton);
    // A press at the Stop button's own position is left out of the recording; one a button's
    // height below it is recorded.
    const QPoint onStop = stop->mapToGlobal(stop->rect().center());
    panel_->OnMouseMessage(4, macro_msg::kLButtonDown, 0, onStop);
    EXPECT_EQ(Rows()->count(), 4);
    panel_->OnMouseMessage(4, macro_msg::kLButtonDown, 0, onStop + QPoint(0, stop->height()));
    EXPECT_EQ(Rows()->count(), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(4).name, ui::TextOf(QStringLiteral("mouse_key_left")));

    EXPECT_EQ(page_.saves, 0);
    // Stopping ends the capture and saves the recorded rows once, after which row editing and
    // Start are enabled again.
    Click(CMacroControlUI::kStopButton);
    EXPECT_FALSE(panel_->Recording());
    EXPECT_EQ(host_.ended, 1);
    EXPECT_EQ(page_.saves, 1);
    EXPECT_EQ(Saved(0), panel_->Editor().Rows());
    ASSERT_EQ(Saved(0).size(), 5u);
    EXPECT_EQ(Saved(0)[0], (MacroEvent{"down", kMacroTypeKey, 0x04, 120}));
    EXPECT_TRUE(Control(CMacroControlUI::kActionList)->isEnabled());
    EXPECT_TRUE(Control(CMacroControlUI::kStartButton)->isEnabled());
    EXPECT_FALSE(Control(CMacroControlUI::kStopButton)->isEnabled());

    // Input after the stop is not recorded.
    Input(macro_msg::kKeyDown, kScanA);
    // The capture has ended, so input reaching the panel adds no row.
    EXPECT_EQ(Rows()->count(), 5);
}

TEST_F(MacroControlTest, TheCheckedFixedDelayGoesToEveryRecordedEvent) {
    MakeMacros({{kKeyADown}});
    ClickItem(Names(), 0);
    // With the fixed delay checked, every recorded event gets the typed delay instead of the
    // measured time.
    Click(CMacroControlUI::kFixedDelayCheck);
    Type(Control<QLineEdit>(CMacroControlUI::kFixedDelayEdit), QStringLiteral("080"));
    Click(CMacroControlUI::kStartButton);
    // Starting a recording rewrites "080" as the number 80.
    EXPECT_EQ(Control<QLineEdit>(CMacroControlUI::kFixedDelayEdit)->text(), QStringLiteral("80"));
    Input(macro_msg::kKeyDown, kScanB);
    QCoreApplication::processEvents();
    // Recording appends after the existing row, so the new event is row 1.
    EXPECT_EQ(Shown(1).delay, QStringLiteral("80"));
}

TEST_F(MacroControlTest, ACaptureTheHostRefusesLeavesTheEditorAsItWas) {
    struct Case {
        bool accept;
        bool desktop;
        bool recording;
        bool hint;
    };
    // A refused capture leaves nothing recording and shows no hint; a capture of only this window
    // shows the window-only hint, which stays after the stop; a desktop capture shows none.
    const Case cases[] = {
        {false, false, false, false},
        {true, false, true, true},  // only our own window's input arrives: said, and it stays said
        {true, true, true, false},
    };
    MakeMacros({{kKeyADown}});
    ClickItem(Names(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.accept << c.desktop);
        host_.accept = c.accept;
        host_.desktop = c.desktop;
        host_.begun.clear();
        // This radio starts a capture of kind 16, the fixed-delay kind.
        Click("redio_later_constant_time");
        EXPECT_EQ(host_.begun, std::vector<int>{16});
        EXPECT_EQ(panel_->Recording(), c.recording);
        EXPECT_EQ(Control(CMacroControlUI::kWindowOnlyHint)->isVisible(), c.hint);
        EXPECT_EQ(Control(CMacroControlUI::kStartButton)->isEnabled(), !c.recording);
        EXPECT_EQ(Control(CMacroControlUI::kStopButton)->isEnabled(), c.recording);
        EXPECT_EQ(Control("macro_name_tab")->isEnabled(), !c.recording);
        if (c.recording) Click(CMacroControlUI::kStopButton);
        EXPECT_EQ(Control(CMacroControlUI::kWindowOnlyHint)->isVisible(), c.hint);
    }
    // The refused case never began, so only two of the three captures were ended.
    EXPECT_EQ(host_.ended, 2);  // only the captures that ran were ended
}

TEST_F(MacroControlTest, TheHintFollowsWhatTheRunningCaptureReads) {
    MakeMacros({{kKeyADown}});
    ClickItem(Names(), 0);
    auto* hint = Control<QLabel>(CMacroControlUI::kWindowOnlyHint);
    ASSERT_NE(hint, nullptr);
    struct Step {
        const char* name;
        bool desktop;
        bool reachOthers;
        const char* textId;  // nullptr: hidden
    };
    const Step steps[] = {
        {"keys read where they still reach other programs", true, true, CMacroControlUI::kKeysReachOthersHint},
        {"the last keyboard went away", false, true, CMacroControlUI::kWindowOnlyHint},
        {"a keyboard came back", true, true, CMacroControlUI::kKeysReachOthersHint},
        {"keys taken from the other programs", true, false, nullptr},
    };
    host_.desktop = steps[0].desktop;
    host_.reachOthers = steps[0].reachOthers;
    Click(CMacroControlUI::kStartButton);
    ASSERT_TRUE(panel_->Recording());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        host_.desktop = step.desktop;
        host_.reachOthers = step.reachOthers;
        // ShowCaptureHint reads the host's answers again each time, so the hint follows changes
        // during one recording.
        panel_->ShowCaptureHint();
        EXPECT_EQ(hint->isVisible(), step.textId != nullptr);
        if (step.textId != nullptr) {
            // The hint keeps its text id in a property; the shown text must be the translation,
            // not the id itself.
            EXPECT_EQ(hint->property("textId").toString(), QString::fromLatin1(step.textId));
            EXPECT_FALSE(hint->text().isEmpty());
            EXPECT_NE(hint->text(), QString::fromLatin1(step.textId));  // translated
        }
    }
    Click(CMacroControlUI::kStopButton);
}

TEST_F(MacroControlTest, RowButtonsAreOffWhileRecordingAndTheirClicksChangeNothing) {
    MakeMacros({{kKeyADown, kLeftUp}});
    ClickItem(Names(), 0);
    ClickItem(Rows(), 0);
    // Every button that edits, saves or discards rows.
    const char* const rowButtons[] = {"macro_btn_up",     "macro_btn_down",      "macro_btn_uptop",
                                      "macro_btn_downbottom", "macro_btn_delete", "macro_btn_deleteall",
                                      "macro_btn_cancel", "macro_btn_save"};
    for (const char* name : rowButtons) EXPECT_TRUE(Control(name)->isEnabled()) << name;

    Click(CMacroControlUI::kStartButton);
    // The recorded key is appended after the two stored rows, making three.
    Input(macro_msg::kKeyDown, kScanB);
    ASSERT_EQ(Rows()->count(), 3);
    for (const char* name : rowButtons) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Control(name)->isEnabled());
        // Even a click that reaches the panel (the window routes by name) changes nothing.
        QWidget* button = Control(name);
        // Sends the click notification straight through the dispatcher, bypassing the disabled
        // state; the panel must still ignore it while recording.
        ui::CNotifyDispatcher::For(button)->Send(ui::event::kClick, button);
        EXPECT_EQ(panel_->Editor().Rows().size(), 3u);
        EXPECT_EQ(Rows()->count(), 3);
        EXPECT_TRUE(panel_->Recording());
    }
    EXPECT_EQ(page_.saves, 0);
    EXPECT_EQ(Saved(0).size(), 2u);

    Click(CMacroControlUI::kStopButton);
    for (const char* name : rowButtons) EXPECT_TRUE(Control(name)->isEnabled()) << name;
    // Stopping saves the recording, so the file now has the three rows.
    EXPECT_EQ(Saved(0).size(), 3u);
}

TEST_F(MacroControlTest, ASaveThatFailsSaysSoAndLeavesTheFile) {
    MakeMacros({{kKeyADown}});
    ClickItem(Names(), 0);
    const std::vector<MacroEvent> stored = Saved(0);
    const QString failed = ui::TextOf(QStringLiteral("macro_save_failed"));
    ASSERT_NE(failed, QStringLiteral("macro_save_failed"));
    // Every write is abandoned, as on a full disk.
    const CJsonFile::WriteStepHook previous = CJsonFile::SetWriteStepHook([](const std::string&) { return false; });
    // Each step would write the macro file: a save, an inserted click, and the save that a stop
    // makes.
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"save", [&] { Click("macro_btn_save"); }},
        {"insert", [&] { panel_->HandleMenuCommand(QStringLiteral("left_click")); }},
        {"stop",
         [&] {
             Click(CMacroControlUI::kStartButton);
             Input(macro_msg::kKeyDown, kScanB);
             Click(CMacroControlUI::kStopButton);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        dialogs_.shown.clear();
        step.act();
        // Each failed write shows exactly one macro_save_failed message and leaves the file as it
        // was.
        EXPECT_EQ(dialogs_.ShownTexts(), QStringList{failed});
        EXPECT_EQ(Saved(0), stored);
    }
    // The hook is static, so it is put back before the final save; otherwise that save would fail
    // too.
    CJsonFile::SetWriteStepHook(previous);
    EXPECT_EQ(page_.saves, 0);

    // Once the disk takes it again, the rows are saved whole.
    dialogs_.shown.clear();
    Click("macro_btn_save");
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(Saved(0), panel_->Editor().Rows());
    // Four rows: the stored key, the down and up of the inserted left click, and the key recorded
    // in the last step.
    EXPECT_EQ(Saved(0).size(), 4u);
}

// Save and Export change nothing on screen: a notice says they are done;
// a save or export that failed says so instead.
TEST_F(MacroControlTest, SaveAndExportSayTheyAreDone) {
    MakeMacros({{kKeyADown}});
    ClickItem(Names(), 0);
    // Text of the panel's toast only while it is shown; empty otherwise.
    auto notice = [&]() -> QString {
        const ui::CToast* toast = ui::CToast::Of(panel_);
        return toast != nullptr && toast->isVisible() ? toast->text() : QString();
    };
    auto clearNotice = [&] {
        if (ui::CToast* toast = ui::CToast::Of(panel_)) toast->hide();
        dialogs_.shown.clear();
    };

    Click("macro_btn_save");
    // A save that works shows a translated notice and no dialog.
    EXPECT_EQ(notice(), ui::TextOf(QStringLiteral("macro_saved")));
    EXPECT_NE(notice(), QStringLiteral("macro_saved"));  // a text of the language
    EXPECT_TRUE(dialogs_.shown.empty());

    clearNotice();
    // With every write refused, the same button gives no notice, only the failure dialog.
    const CJsonFile::WriteStepHook previous =
        CJsonFile::SetWriteStepHook([](const std::string&) { return false; });
    Click("macro_btn_save");
    CJsonFile::SetWriteStepHook(previous);
    EXPECT_EQ(notice(), QString());
    EXPECT_EQ(dialogs_.ShownTexts(), QStringList{ui::TextOf(QStringLiteral("macro_save_failed"))});

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("burst.mac"));
    // Its parent folder "gone" is never created, so an export there cannot be written.
    const QString nowhere = QDir(elsewhere.path()).filePath(QStringLiteral("gone/burst.mac"));
    clearNotice();
    dialogs_.savePaths = {target};
    Click("macro_btn_export");
    EXPECT_TRUE(QFile::exists(target));
    // An export that works names the file it wrote in its notice.
    EXPECT_TRUE(notice().contains(target)) << notice().toStdString();
    EXPECT_TRUE(dialogs_.shown.empty());

    clearNotice();
    dialogs_.savePaths = {nowhere};
    Click("macro_btn_export");
    EXPECT_EQ(notice(), QString());
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    // A failed export shows a dialog naming the path it could not write.
    EXPECT_TRUE(dialogs_.shown[0].text.contains(nowhere)) << dialogs_.shown[0].text.toStdString();

    clearNotice();
    // An empty path means the save dialog was cancelled: neither notice nor message.
    dialogs_.savePaths = {QString()};  // cancelled: nothing said
    Click("macro_btn_export");
    EXPECT_EQ(notice(), QString());
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MacroControlTest, ARefusedImportSaysWhyAndChangesNoMacro) {
    MakeMacros({{kKeyADown}});
    ClickItem(Names(), 0);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QDir home(elsewhere.path());
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(home.filePath(QLatin1String(name)).toStdString(), std::ios::binary) << text;
    };
    std::string big = R"({"Events":[)";
    // Events are appended until the text reaches 6 MiB; i is only used to put commas between them.
    for (std::size_t i = 0; big.size() < (6u << 20); ++i)
        big += std::string(i ? "," : "") + R"({"Action":"down","Type":10,"Button":4,"Delay":"0"})";
    write("big.mac", big + "]}");
    write("after.mac", R"({"Events": []} trailing)");
    // A button value of 300 is refused as not a macro, like trailing text after the JSON.
    write("button.mac", R"({"Events": [{"Action":"down","Type":10,"Button":300,"Delay":"5"}]})");
    // A named pipe and a directory, both with .mac names, are not regular files; they must be
    // reported unreadable, like a missing path.
    ASSERT_EQ(::mkfifo(home.filePath(QStringLiteral("fifo.mac")).toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(home.mkdir(QStringLiteral("folder.mac")));
    struct Case {
        const char* file;
        const char* textId;
    };
    const Case cases[] = {
        {"big.mac", "macro_import_too_large"},    {"after.mac", "macro_import_not_macro"},
        {"button.mac", "macro_import_not_macro"}, {"fifo.mac", "macro_import_unreadable"},
        {"folder.mac", "macro_import_unreadable"}, {"missing.mac", "macro_import_unreadable"},
    };
    // Taken before any import, so each case can check that nothing was added and nothing changed.
    const std::vector<MacroEntry> macros = CMacroStore(Folder()).LoadMacroList();
    const std::vector<MacroEvent> events = Saved(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs_.shown.clear();
        // The scripted open dialog answers each import with the next queued path.
        dialogs_.openPaths.push_back(home.filePath(QLatin1String(c.file)));
        Click("macro_btn_import");
        QString said = ui::TextOf(QLatin1String(c.textId));
        // Messages carry a %s that the panel fills with the file's name.
        said.replace(QStringLiteral("%s"), QLatin1String(c.file));
        EXPECT_EQ(dialogs_.ShownTexts(), QStringList{said});
        EXPECT_TRUE(said.contains(QLatin1String(c.file)));
        EXPECT_EQ(CMacroStore(Folder()).LoadMacroList(), macros);
        EXPECT_EQ(Saved(0), events);
        EXPECT_EQ(Names()->count(), 1);
        EXPECT_EQ(page_.listChanges, 0);
    }
}

}  // namespace
}  // namespace r88
