/*
 * Shows and edits the macros of one device as a Qt page: it binds to named child controls, fills
 * the name list and the selected macro's rows from editor_, and turns clicks, menu commands and
 * recorded key and mouse messages into editor_ calls. editor_ holds the data; the row list keeps
 * one item per editor row with its delay text stored in the item, and only the rows near the view
 * get widgets (realised_), made again on scroll, resize and through realiseTimer_. Editor changes
 * are mirrored by inserting or removing single items where the change allows, and by a full
 * RebuildRows otherwise. Until BindControls has run every control pointer is null and most methods
 * return early; a recording disables the editing controls while host_ runs the capture.
 */
#include "macro/qt/macro_control_ui.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>

#include "macro/macro_store.h"
#include "macro/qt/macro_page.h"
#include "ui/control_names.h"
#include "ui/controls/redio_macro_button_ui.h"
#include "ui/dialogs.h"
#include "ui/dpi.h"
#include "ui/find_control.h"
#include "ui/texts.h"
#include "ui/toast.h"

namespace r88 {

namespace {

constexpr int kNameItemHeight = 30;
constexpr int kRowHeight = 30;
constexpr int kDelayEditHeight = 25;
// Six characters; the validator, not this length, keeps the value within 0..kMaxDelay.
constexpr int kDelayEditLength = 6;
constexpr int kMoveEditLength = 3;
// The largest distance a move edit accepts, the most a one-byte "Button" holds.
constexpr int kMaxMoveDistance = 255;
// The same bound as the stored delay's clamp, so a typed delay never needs clamping.
constexpr int kMaxDelay = static_cast<int>(kMaxMacroDelay);

// Looks of a row's labels, matched by the skin's style sheet.
constexpr char kStyleProperty[] = "style";
constexpr char kKeyboardStyle[] = "macro_label_keyboard_style";
constexpr char kMouseStyle[] = "macro_label_mouse_style";
constexpr char kDownStyle[] = "macro_label_down_style";
constexpr char kUpStyle[] = "macro_label_up_style";
constexpr char kMoveStyle[] = "macro_move_text_style";
constexpr char kTextStyle[] = "macro_label_text_style";
constexpr char kRowNameLabel[] = "macro_action_name";
constexpr char kRowMarkLabel[] = "macro_action_mark";
constexpr char kDownTextId[] = "macro_action_down";
// An action-list item's delay text: what its delay edit shows.
constexpr int kDelayTextRole = Qt::UserRole + 1;
// Rows above and below the view that keep their widgets, for smooth scrolling.
constexpr int kSpareRows = 2;
constexpr char kResizeWatchedProperty[] = "r88ResizeWatched";
constexpr char kUpTextId[] = "macro_action_up";

// The buttons that start a capture. Mode 0: the fixed delay when
// "macro_check_time" is checked, else the time between events.
struct CaptureButton {
    // The control name the click is matched against.
    const char* name;
    // Passed to StartCapture as the delay mode; 0 is resolved by the fixed-delay check at click
    // time.
    int mode;
    // Where the capture goes: appended, before or after the selected row.
    int kind;
};
// HandleNotification walks this table in order and takes the first matching name.
constexpr CaptureButton kCaptureButtons[] = {
    {CMacroControlUI::kStartButton, 0, kMacroCaptureAppend},
    {"redio_previous_record_time", 0, kMacroCaptureBefore},
    {"redio_previous_constant_time", kMacroDelayFixed, kMacroCaptureBefore},
    {"redio_previous_ignore_time", kMacroDelayNone, kMacroCaptureBefore},
    {"redio_later_record_time", 0, kMacroCaptureAfter},
    {"redio_later_constant_time", kMacroDelayFixed, kMacroCaptureAfter},
    {"redio_later_ignore_time", kMacroDelayNone, kMacroCaptureAfter},
};

struct MoveButton {
    // The button a click is matched against; edit names the distance field, whose pointer sits at
    // the same index of Controls::moveEdits.
    const char* button;
    const char* edit;
    MacroMoveStep step;
};
constexpr MoveButton kMoveButtons[] = {
    {"macro_inset_moveleftkey_btn", "mouse_x_left_edit", MacroMoveStep::kLeft},
    {"macro_inset_moverightkey_btn", "mouse_x_right_edit", MacroMoveStep::kRight},
    {"macro_inset_moveupkey_btn", "mouse_y_up_edit", MacroMoveStep::kUp},
    {"macro_inset_movedownkey_btn", "mouse_y_down_edit", MacroMoveStep::kDown},
};

struct RowMoveButton {
    const char* name;
    MacroRowMove move;
};
constexpr RowMoveButton kRowMoveButtons[] = {
    {"macro_btn_up", MacroRowMove::kUp},
    {"macro_btn_down", MacroRowMove::kDown},
    {"macro_btn_uptop", MacroRowMove::kTop},
    {"macro_btn_downbottom", MacroRowMove::kBottom},
};

// The buttons that change the rows. They are off while a recording runs:
// clicks on them would be recorded, and Undo would discard the recording.
constexpr const char* kRowButtons[] = {
    "macro_btn_up",     "macro_btn_down",      "macro_btn_uptop",  "macro_btn_downbottom",
    "macro_btn_delete", "macro_btn_deleteall", "macro_btn_cancel", "macro_btn_save",
};

// What the user is told when an import is refused ("%s": the file).
const char* ImportRefusalTextId(MacroImportProblem problem) {
    // kNone gives no text, so the caller shows nothing; kNotJson and kNotMacroFile fall through to
    // the not-a-macro text.
    switch (problem) {
        case MacroImportProblem::kNone:
            return nullptr;
        case MacroImportProblem::kTooLargeToKeep:
            return "macro_import_too_large";
        case MacroImportProblem::kUnreadable:
        case MacroImportProblem::kNotAFile:
            return "macro_import_unreadable";
        case MacroImportProblem::kNotJson:
        case MacroImportProblem::kNotMacroFile:
            break;
    }
    return "macro_import_not_macro";
}

constexpr char kSaveFailedTextId[] = "macro_save_failed";
constexpr char kSavedTextId[] = "macro_saved";
constexpr char kExportedTextId[] = "macro_exported";           // "%s": the file
constexpr char kExportFailedTextId[] = "macro_export_failed";  // "%s": the file

constexpr char kActionEditCommand[] = "macro_action_edit";

// Decimal digits only, up to a largest value: what is typed is always a
// value the field can hold.
class CDigitsValidator : public QValidator {
public:
    CDigitsValidator(int top, QObject* parent) : QValidator(parent), top_(top) {}

    // The value is checked after each digit: for a top of 65535, "70000" passes at "7000" and is
    // refused at the fifth digit; an empty field is Intermediate, so it can be cleared, and any
    // character other than an ASCII digit is Invalid.
    State validate(QString& input, int&) const override {
        if (input.isEmpty()) return Intermediate;
        qint64 value = 0;
        for (const QChar ch : input) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return Invalid;
            // qint64 cannot overflow here: the loop stops as soon as the value passes top_.
            value = value * 10 + (ch.unicode() - u'0');
            if (value > top_) return Invalid;
        }
        return Acceptable;
    }

private:
    int top_;
};

// Calls back when the watched widget changes size.
class CResizeWatcher : public QObject {
public:
    // The watched widget is the parent, so the watcher is deleted together with it.
    CResizeWatcher(QWidget* watched, std::function<void()> onResize)
        : QObject(watched), onResize_(std::move(onResize)) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize) onResize_();
        // The base result is returned, so the resize still reaches the widget itself.
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> onResize_;
};

void SetEnabled(QWidget* w, bool on) {
    if (w != nullptr) w->setEnabled(on);
}

// A style change after the widget was polished needs a new polish to show.
void SetStyle(QWidget* w, const char* style) {
    const QString value = QString::fromLatin1(style);
    // An unchanged style returns before setProperty, sparing the repolish.
    if (w->property(kStyleProperty).toString() == value) return;
    w->setProperty(kStyleProperty, value);
    if (w->testAttribute(Qt::WA_WState_Polished)) {
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
}

void SetIdOrText(QLabel* label, const char* textId, const QString& plain) {
    // A non-empty id shows the translated text; otherwise the plain text is shown.
    if (textId != nullptr && *textId != '\0')
        ui::SetTextId(label, QString::fromLatin1(textId));
    else
        ui::SetPlainText(label, plain);
}

bool IsMouseCommand(const QString& command) {
    // Built once; a whole command must match, as "left_click" does and "left_dbl" does not.
    static const QRegularExpression pattern(
        QStringLiteral("^(left|right|middle|forward|back)_(down|up|click)$"));
    return pattern.match(command).hasMatch();
}

// The selected row of a single-selection list, or -1.
int SelectedRowOf(const QListWidget* list) {
    if (list == nullptr) return -1;
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

std::string PathOf(const QString& path) {
    // The path in the local file system encoding, as the store's std::string file calls take it.
    return QFile::encodeName(path).toStdString();
}

// An event's time stamp as the recorder takes it; 0 stands for none.
std::optional<std::uint32_t> EventTime(std::uint32_t ms) {
    if (ms == 0) return std::nullopt;
    return ms;
}

}  // namespace

// Every pointer is filled by BindControls and may stay null when the page lacks that control, so
// each use checks it.
struct CMacroControlUI::Controls {
    QWidget* nameTab = nullptr;
    QListWidget* names = nullptr;
    QLineEdit* renameEdit = nullptr;
    QWidget* actionLayout = nullptr;
    QWidget* noMacroHint = nullptr;
    QListWidget* rows = nullptr;
    QWidget* actionEdit = nullptr;  // insert options and pointer moves
    QWidget* delayEdit = nullptr;   // the fixed delay
    QAbstractButton* start = nullptr;
    QAbstractButton* stop = nullptr;
    QAbstractButton* fixedCheck = nullptr;
    QLineEdit* fixedEdit = nullptr;
    // Same order as kMoveButtons: moveEdits[i] holds the distance for kMoveButtons[i].
    std::array<QLineEdit*, std::size(kMoveButtons)> moveEdits{};
    // Same order as kRowButtons, for enabling and disabling them together.
    std::array<QAbstractButton*, std::size(kRowButtons)> rowButtons{};
    QWidget* windowOnlyHint = nullptr;
};

// Both timers are single-shot: a new start before the timeout restarts it, so bursts of calls lead
// to one scroll or one realise; the realise timer's interval 0 runs it once the current event has
// been handled.
CMacroControlUI::CMacroControlUI(QWidget* parent)
    : QWidget(parent),
      c_(std::make_unique<Controls>()),
      scrollTimer_(new QTimer(this)),
      realiseTimer_(new QTimer(this)),
      delayValidator_(new CDigitsValidator(kMaxDelay, this)) {
    setAttribute(Qt::WA_StyledBackground, true);
    scrollTimer_->setObjectName(QStringLiteral("macro_scroll_timer"));
    scrollTimer_->setSingleShot(true);
    scrollTimer_->setInterval(kScrollDelayMs);
    connect(scrollTimer_, &QTimer::timeout, this, &CMacroControlUI::ScrollToSelectedRow);
    realiseTimer_->setSingleShot(true);
    realiseTimer_->setInterval(0);
    connect(realiseTimer_, &QTimer::timeout, this, &CMacroControlUI::RealiseRowsInView);
}

CMacroControlUI::~CMacroControlUI() {
    // The lists and timers outlive the editor while the widget base class
    // deletes its children: nothing of theirs may call back into it.
    for (QObject* o : {static_cast<QObject*>(c_->names), static_cast<QObject*>(c_->rows),
                       static_cast<QObject*>(scrollTimer_), static_cast<QObject*>(realiseTimer_)})
        if (o != nullptr) o->disconnect(this);
    if (c_->rows != nullptr) c_->rows->verticalScrollBar()->disconnect(this);
}

std::int64_t CMacroControlUI::Now() const {
    // A clock_ set by the owner replaces the steady clock; the steady clock gives milliseconds
    // that never go back.
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CMacroControlUI::BindControls() {
    auto find = [this](const char* name) { return ui::FindControl<QWidget>(this, QLatin1String(name)); };
    auto button = [this](const char* name) {
        return ui::FindControl<QAbstractButton>(this, QLatin1String(name));
    };
    auto edit = [this](const char* name) { return ui::FindControl<QLineEdit>(this, QLatin1String(name)); };
    auto list = [this](const char* name) { return ui::FindControl<QListWidget>(this, QLatin1String(name)); };

    *c_ = Controls{};
    c_->nameTab = find("macro_name_tab");
    c_->names = list(kNameList);
    c_->renameEdit = edit(kRenameEdit);
    c_->actionLayout = find(kActionLayout);
    c_->noMacroHint = find("macro_select_hint");
    c_->rows = list(kActionList);
    c_->actionEdit = find("macro_tab_macroaction_edit");
    c_->delayEdit = find("macro_tab_macrodelay_edit");
    c_->start = button(kStartButton);
    c_->stop = button(kStopButton);
    c_->fixedCheck = button(kFixedDelayCheck);
    c_->fixedEdit = edit(kFixedDelayEdit);
    for (std::size_t i = 0; i < std::size(kMoveButtons); ++i) c_->moveEdits[i] = edit(kMoveButtons[i].edit);
    for (std::size_t i = 0; i < std::size(kRowButtons); ++i) c_->rowButtons[i] = button(kRowButtons[i]);
    c_->windowOnlyHint = find(kWindowOnlyHint);

    if (QListWidget* names = c_->names) {
        names->setSelectionMode(QAbstractItemView::SingleSelection);
        // The dispatcher reports no list selections: a click is taken here.
        // Selections, not the current item: focus alone makes the first item
        // current, and that must not load a macro.
        connect(names, &QListWidget::itemSelectionChanged, this, &CMacroControlUI::OnNameSelectionChanged,
                Qt::UniqueConnection);
    }
    if (QListWidget* rows = c_->rows) {
        rows->setSelectionMode(QAbstractItemView::SingleSelection);
        rows->setUniformItemSizes(true);
        rows->setSpacing(0);
        // The scroll timer brings the selected row into view; selecting must
        // not lay out the whole list at once for every recorded event.
        rows->setAutoScroll(false);
        connect(rows->verticalScrollBar(), &QScrollBar::valueChanged, this, &CMacroControlUI::OnRowsScrolled,
                Qt::UniqueConnection);
        // The property marks a viewport once it has a watcher, so binding again does not install a
        // second one.
        if (!rows->viewport()->property(kResizeWatchedProperty).toBool()) {
            rows->viewport()->setProperty(kResizeWatchedProperty, true);
            // The QPointer turns null once the editor's timer is deleted, so a late resize of the
            // viewport calls nothing.
            new CResizeWatcher(rows->viewport(), [timer = QPointer<QTimer>(realiseTimer_)] {
                if (timer) timer->start();
            });
        }
        rows->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(rows, &QListWidget::itemSelectionChanged, this, &CMacroControlUI::OnActionSelectionChanged,
                Qt::UniqueConnection);
        connect(rows, &QWidget::customContextMenuRequested, this, &CMacroControlUI::OnRowMenuRequested,
                Qt::UniqueConnection);
    }
    if (QLineEdit* fixed = c_->fixedEdit) {
        fixed->setMaxLength(kDelayEditLength);
        if (fixed->validator() == nullptr) fixed->setValidator(new CDigitsValidator(kMaxDelay, fixed));
        // Only an empty field takes the recorder's fixed delay, so a typed value survives a new
        // bind.
        if (fixed->text().isEmpty()) fixed->setText(QString::number(editor_.Recorder().FixedDelay()));
    }
    for (QLineEdit* move : c_->moveEdits) {
        if (move == nullptr) continue;
        move->setMaxLength(kMoveEditLength);
        if (move->validator() == nullptr) move->setValidator(new CDigitsValidator(kMaxMoveDistance, move));
    }
    // The hint stays hidden until a capture that needs it starts.
    if (c_->windowOnlyHint != nullptr) c_->windowOnlyHint->hide();
    ShowMacroList();
    RebuildRows();
    ShowEditState();
}

void CMacroControlUI::SetFolder(const std::string& deviceFolder) {
    editor_.SetFolder(deviceFolder);
    ShowMacroList();
    RebuildRows();
    ShowEditState();
}

// ---- showing the editor ----

void CMacroControlUI::ShowMacroList() {
    QListWidget* list = c_->names;
    if (list == nullptr) return;
    // Signals are blocked so clearing and refilling does not reach OnNameSelectionChanged and
    // select another macro.
    const QSignalBlocker block(list);
    list->clear();
    for (const MacroEntry& macro : editor_.Macros()) {
        auto* item = new QListWidgetItem(QString::fromStdString(macro.name));
        item->setData(Qt::UserRole, QString::fromStdString(macro.id));
        // The list cuts a long name with "…"; the whole name is its tooltip.
        item->setToolTip(item->text());
        item->setSizeHint(QSize(0, kNameItemHeight));
        list->addItem(item);
    }
    // The editor's selection is shown again; -1 leaves no row current.
    list->setCurrentRow(editor_.SelectedMacro());
}

void CMacroControlUI::ShowEditState() {
    const int macro = editor_.SelectedMacro();
    if (c_->actionLayout != nullptr) c_->actionLayout->setVisible(macro >= 0);
    if (c_->noMacroHint != nullptr) c_->noMacroHint->setVisible(macro < 0);
    if (c_->renameEdit != nullptr) {
        // Blocked so the rename edit reports no change for text set here.
        const QSignalBlocker block(c_->renameEdit);
        c_->renameEdit->setText(
            macro >= 0 ? QString::fromStdString(editor_.Macros()[static_cast<std::size_t>(macro)].name)
                       : QString());
    }
    ShowRecording(editor_.Recording());
}

void CMacroControlUI::ShowRecording(bool recording) {
    for (QWidget* w : {c_->nameTab, c_->actionEdit, c_->delayEdit, static_cast<QWidget*>(c_->rows)})
        SetEnabled(w, !recording);
    for (QAbstractButton* b : c_->rowButtons) SetEnabled(b, !recording);
    // Recording needs a macro to record into: the start button is off for an empty list.
    SetEnabled(c_->start, !recording && !editor_.Macros().empty());
    SetEnabled(c_->stop, recording);
    // The record button blinks for as long as a recording runs.
    if (auto* record = qobject_cast<ui::CRedioMacroButtonUI*>(c_->start)) record->SetBlinking(recording);
}

void CMacroControlUI::RebuildRows() {
    QListWidget* list = c_->rows;
    if (list == nullptr) return;
    {
        const QSignalBlocker block(list);
        // Painting is off while every item is removed and added; realised_ is emptied because
        // clear() deletes the items it points to.
        list->setUpdatesEnabled(false);
        realised_.clear();
        list->clear();
        for (int row = 0; row < static_cast<int>(editor_.Rows().size()); ++row) InsertRowItem(row);
        list->setUpdatesEnabled(true);
    }
    // Selection and widgets follow once the list holds all items again.
    SelectListRow(editor_.SelectedRow());
    RealiseRowsInView();
}

void CMacroControlUI::InsertRowItem(int row) {
    QListWidget* list = c_->rows;
    if (list == nullptr) return;
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(0, kRowHeight));
    // The item carries its delay text from the start, so saving can read every row, realised or
    // not.
    item->setData(kDelayTextRole, RowDelayText(row));
    const QSignalBlocker block(list);
    list->insertItem(row, item);
}

void CMacroControlUI::RemoveRowItem(int row) {
    QListWidget* list = c_->rows;
    QListWidgetItem* item = list != nullptr ? list->item(row) : nullptr;
    if (item == nullptr) return;
    // The item leaves realised_ before it is deleted, so no dangling pointer is kept.
    std::erase(realised_, item);
    const QSignalBlocker block(list);
    delete list->takeItem(row);
}

// The rows the editor inserted last, ending at its selected row.
void CMacroControlUI::ShowInsertedRows(int count) {
    // The inserted rows end at the selected row: selected row 7 and count 3 give items at rows 5,
    // 6 and 7.
    const int first = editor_.SelectedRow() - count + 1;
    for (int k = 0; k < count; ++k) InsertRowItem(first + k);
    SelectListRow(editor_.SelectedRow());
    RealiseRowsInView();
    StartScroll();
}

// Rows out of view have no widgets: a macro of 2000 events would otherwise
// cost thousands of widgets to show and to lay out. An item keeps its row's
// delay text, which its delay edit shows and changes while it has one.
std::pair<int, int> CMacroControlUI::RowsInView() const {
    QListWidget* list = c_->rows;
    if (list == nullptr || list->count() == 0) return {0, -1};
    const int value = list->verticalScrollBar()->value();
    // Per item, the scroll value is a row index; per pixel it is divided by the row height: value
    // 300 gives top row 10.
    const int top =
        list->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? value : value / kRowHeight;
    const int shown = list->viewport()->height() / kRowHeight + 1;
    // Two spare rows on each side, cut to the list: top 10 in a 200-pixel viewport (7 rows shown)
    // gives rows 8 to 19; an empty list gives {0, -1}, an empty range.
    return {std::max(0, top - kSpareRows), std::min(list->count() - 1, top + shown + kSpareRows)};
}

void CMacroControlUI::RealiseRowsInView() {
    QListWidget* list = c_->rows;
    if (list == nullptr) return;
    const auto [first, last] = RowsInView();
    std::vector<QListWidgetItem*> kept;
    for (QListWidgetItem* item : realised_) {
        const int row = list->row(item);
        // Items left out of range lose their widgets; a row of -1 means the item is no longer in
        // the list and is only dropped.
        if (row >= first && row <= last)
            kept.push_back(item);
        else if (row >= 0)
            list->removeItemWidget(item);
    }
    realised_ = std::move(kept);
    for (int row = first; row <= last; ++row) {
        QListWidgetItem* item = list->item(row);
        // Only rows without a widget are built, so rows already realised keep their edits as
        // typed.
        if (item != nullptr && list->itemWidget(item) == nullptr) Realise(item, row);
    }
}

void CMacroControlUI::Realise(QListWidgetItem* item, int row) {
    // The row widget has no parent here; setItemWidget below hands it to the list.
    auto* widget = new QWidget;
    widget->setObjectName(QLatin1String(kActionRow));
    widget->setFixedHeight(kRowHeight);
    auto* box = new QHBoxLayout(widget);
    box->setContentsMargins(10, 0, 10, 0);
    box->setSpacing(8);
    auto* name = new QLabel(widget);
    name->setObjectName(QLatin1String(kRowNameLabel));
    auto* mark = new QLabel(widget);
    mark->setObjectName(QLatin1String(kRowMarkLabel));
    auto* delay = new QLineEdit(widget);
    delay->setObjectName(QLatin1String(kRowDelayEdit));
    delay->setProperty(kStyleProperty, QLatin1String(kTextStyle));
    delay->setFixedHeight(kDelayEditHeight);
    delay->setMaxLength(kDelayEditLength);
    // One validator owned by the editor serves every row's delay edit.
    delay->setValidator(delayValidator_);
    delay->setText(item->data(kDelayTextRole).toString());
    // A right click anywhere on the row opens the row menu.
    delay->setContextMenuPolicy(Qt::NoContextMenu);
    // What is typed goes straight into the item, so it outlives the widget when the row scrolls
    // out and SaveRows finds it; the edit is the connection's context, so the connection ends with
    // it.
    connect(delay, &QLineEdit::textEdited, delay,
            [item](const QString& text) { item->setData(kDelayTextRole, text); });
    box->addWidget(name, 1);
    box->addWidget(mark);
    box->addWidget(delay);
    c_->rows->setItemWidget(item, widget);
    realised_.push_back(item);
    // Called after setItemWidget, so RowWidget finds the new widget.
    ShowRowLook(row);
}

QWidget* CMacroControlUI::RowWidget(int row) const {
    QListWidget* list = c_->rows;
    if (list == nullptr || row < 0 || row >= list->count()) return nullptr;
    return list->itemWidget(list->item(row));
}

QLineEdit* CMacroControlUI::DelayEdit(int row) const {
    QWidget* w = RowWidget(row);
    return w != nullptr ? w->findChild<QLineEdit*>(QLatin1String(kRowDelayEdit)) : nullptr;
}

QString CMacroControlUI::RowDelayText(int row) const {
    if (row < 0 || row >= static_cast<int>(editor_.Rows().size())) return QString();
    // The text shows the delay clamped to 0..65535, as the editor saves it.
    return QString::number(ShownDelay(editor_.Rows()[static_cast<std::size_t>(row)].delay));
}

void CMacroControlUI::ShowRowLook(int row) {
    QWidget* w = RowWidget(row);
    // Rows without a widget, or past the editor's rows, have nothing to show.
    if (w == nullptr || row < 0 || row >= static_cast<int>(editor_.Rows().size())) return;
    auto* name = w->findChild<QLabel*>(QLatin1String(kRowNameLabel));
    auto* mark = w->findChild<QLabel*>(QLatin1String(kRowMarkLabel));
    if (name == nullptr || mark == nullptr) return;
    const MacroRowLook look = LookOfMacroEvent(editor_.Rows()[static_cast<std::size_t>(row)]);
    SetIdOrText(name, look.nameId, QString());
    SetStyle(name, look.mouse ? kMouseStyle : kKeyboardStyle);
    switch (look.mark) {
        case MacroMark::kDown:
            SetIdOrText(mark, kDownTextId, QString());
            SetStyle(mark, kDownStyle);
            break;
        case MacroMark::kUp:
            SetIdOrText(mark, kUpTextId, QString());
            SetStyle(mark, kUpStyle);
            break;
        case MacroMark::kDistance:
            SetIdOrText(mark, nullptr, QString::fromStdString(look.markText));
            SetStyle(mark, kMoveStyle);
            break;
        case MacroMark::kText:
            // A plain text mark is emptied and only takes its style.
            SetIdOrText(mark, nullptr, QString());
            SetStyle(mark, kTextStyle);
            break;
    }
}

void CMacroControlUI::ShowRowDelay(int row) {
    QListWidget* list = c_->rows;
    QListWidgetItem* item = list != nullptr ? list->item(row) : nullptr;
    if (item == nullptr || row >= static_cast<int>(editor_.Rows().size())) return;
    const QString text = RowDelayText(row);
    // The item is set only when its text differs, with the list's signals blocked.
    if (item->data(kDelayTextRole).toString() != text) {
        const QSignalBlocker block(list);
        item->setData(kDelayTextRole, text);
    }
    // A row without a widget has no edit; its item's text alone changed.
    if (QLineEdit* edit = DelayEdit(row); edit != nullptr && edit->text() != text) edit->setText(text);
}

void CMacroControlUI::SelectListRow(int row) {
    QListWidget* list = c_->rows;
    if (list == nullptr) return;
    // Blocked so OnActionSelectionChanged does not hand the row back to the editor, whose
    // selection this already shows.
    const QSignalBlocker block(list);
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
    } else {
        list->clearSelection();
        // Any row outside the list, -1 included, leaves nothing selected or current.
        list->setCurrentRow(-1);
    }
}

void CMacroControlUI::StartScroll() {
    // Restarting moves the scroll to kScrollDelayMs after the last call.
    scrollTimer_->start();
}

void CMacroControlUI::ScrollToSelectedRow() {
    if (c_->rows == nullptr) return;
    if (QListWidgetItem* item = c_->rows->currentItem()) c_->rows->scrollToItem(item);
    // Realising here as well covers a scroll that left the scroll bar value unchanged and so sent
    // no signal.
    RealiseRowsInView();
}

void CMacroControlUI::RetranslateRows() {
    if (c_->rows == nullptr) return;
    // Only realised rows have labels; the others get the new texts when they are built.
    for (QListWidgetItem* item : realised_) ShowRowLook(c_->rows->row(item));
}

void CMacroControlUI::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) RetranslateRows();
    QWidget::changeEvent(e);
}

// ---- user actions ----

bool CMacroControlUI::HandleNotification(const ui::Notification& n) {
    QWidget* sender = n.sender;
    // A notification from outside this widget is left to others.
    if (sender == nullptr || !isAncestorOf(sender)) return false;
    if (sender == c_->names) {
        // Every notification from the name list is taken; only kItemSelect changes the macro.
        if (n.type == ui::event::kItemSelect) SelectMacro(SelectedRowOf(c_->names));
        return true;
    }
    if (n.type != ui::event::kClick) {
        // The edits, the lists and the check are read when a button needs them.
        return qobject_cast<QLineEdit*>(sender) != nullptr || qobject_cast<QListWidget*>(sender) != nullptr ||
               sender == c_->fixedCheck;
    }

    const QString name = n.SenderName();
    auto is = [&name](const char* candidate) { return ui::IsControl(name, candidate); };
    // A click that reaches a row button while recording changes nothing.
    if (editor_.Recording() && std::any_of(std::begin(kRowButtons), std::end(kRowButtons), is)) return true;
    for (const CaptureButton& b : kCaptureButtons) {
        if (!is(b.name)) continue;
        int mode = b.mode;
        // Mode 0 is decided by the fixed-delay check as it is at the time of the click.
        if (mode == 0) {
            const bool fixed = c_->fixedCheck != nullptr && c_->fixedCheck->isChecked();
            mode = fixed ? kMacroDelayFixed : kMacroDelayClock;
        }
        StartCapture(mode, b.kind);
        return true;
    }
    for (const RowMoveButton& b : kRowMoveButtons) {
        if (!is(b.name)) continue;
        MoveRow(b.move);
        return true;
    }
    for (std::size_t i = 0; i < std::size(kMoveButtons); ++i) {
        if (!is(kMoveButtons[i].button)) continue;
        InsertMove(kMoveButtons[i].step, c_->moveEdits[i]);
        return true;
    }
    if (is(kStopButton)) {
        StopRecording();
    } else if (is("macro_btn_name_add")) {
        AddMacro();
    } else if (is("macro_btn_name_sub")) {
        DeleteMacro();
    } else if (is("macro_btn_name_edit")) {
        RenameMacro();
    } else if (is("macro_btn_save")) {
        // The rows look the same before and after: the notice says it is done.
        if (SaveRows()) ui::CToast::Show(this, ui::TextOf(QLatin1String(kSavedTextId)));
    } else if (is("macro_btn_cancel")) {
        CancelEdits();
    } else if (is("macro_btn_export")) {
        ExportMacro();
    } else if (is("macro_btn_import")) {
        ImportMacro();
    } else if (is("macro_btn_delete")) {
        DeleteRow();
    } else if (is("macro_btn_deleteall")) {
        DeleteAllRows();
    } else if (sender == c_->fixedCheck) {
        // Read when the next capture starts.
    } else {
        // Clicks on controls this page does not know are left to others.
        return false;
    }
    return true;
}

bool CMacroControlUI::HandleMenuCommand(const QString& command) {
    if (command == QLatin1String(kActionEditCommand)) {
        // Replaces the selected row with the next captured event, with no delay taken from the
        // clock.
        StartCapture(kMacroDelayNone, kMacroCaptureReplace);
        return true;
    }
    if (!IsMouseCommand(command)) return false;
    // A mouse command with no selected macro is taken and inserts nothing.
    if (editor_.SelectedMacro() < 0) return true;
    const int inserted = editor_.InsertMouseCommand(command.toStdString());
    if (inserted > 0) {
        ShowInsertedRows(inserted);
        // Inserted mouse events are saved at once, together with every row's current delay text.
        SaveRows();
    }
    return true;
}

void CMacroControlUI::OnNameSelectionChanged() {
    SelectMacro(SelectedRowOf(c_->names));
}

void CMacroControlUI::OnRowsScrolled() {
    RealiseRowsInView();
}

void CMacroControlUI::OnActionSelectionChanged() {
    // The editor's selected row follows the list's selection.
    editor_.SelectRow(SelectedRowOf(c_->rows));
}

void CMacroControlUI::OnRowMenuRequested(const QPoint& pos) {
    QListWidget* list = c_->rows;
    QListWidgetItem* item = list != nullptr ? list->itemAt(pos) : nullptr;
    if (item == nullptr) return;
    const int row = list->row(item);
    // The row under the cursor becomes selected in the editor and the list before the menu opens,
    // so the menu's commands act on it.
    editor_.SelectRow(row);
    SelectListRow(row);
    if (host_ != nullptr) host_->OpenRowMenu(list->viewport()->mapToGlobal(pos));
}

void CMacroControlUI::SelectMacro(int index) {
    // Selecting the macro already selected does nothing, so unsaved row edits are not thrown away.
    if (index == editor_.SelectedMacro()) return;
    editor_.SelectMacro(index);
    RebuildRows();
    ShowEditState();
}

void CMacroControlUI::AddMacro() {
    if (!editor_.AddMacro()) return;
    ShowMacroList();
    RebuildRows();
    ShowEditState();
    // page_ is told that the macro list changed.
    if (page_ != nullptr) page_->MacroListChanged();
}

void CMacroControlUI::DeleteMacro() {
    if (editor_.SelectedMacro() < 0 || editor_.Macros().empty()) return;
    // Without a way to ask, nothing is deleted.
    if (dialogs_ == nullptr || dialogs_->ShowMessage(window(), QString(), QStringLiteral("message_text_4"),
                                                     ui::kMessageDpi, true, ui::kConfirmCancel) != 1)
        return;
    // A negative result means nothing was deleted and nothing is redrawn.
    if (editor_.DeleteSelectedMacro() < 0) return;
    ShowMacroList();
    RebuildRows();
    ShowEditState();
    if (page_ != nullptr) page_->MacroListChanged();
}

void CMacroControlUI::RenameMacro() {
    const QString name = c_->renameEdit != nullptr ? c_->renameEdit->text() : QString();
    // A name of spaces only is refused here; any other name goes to the editor as typed, spaces
    // included.
    if (editor_.SelectedMacro() < 0 || name.trimmed().isEmpty()) return;
    switch (editor_.RenameSelectedMacro(name.toStdString())) {
        case MacroRename::kDone:
            ShowMacroList();
            if (page_ != nullptr) page_->MacroListChanged();
            break;
        case MacroRename::kNameTaken:
            if (dialogs_ != nullptr)
                dialogs_->ShowMessage(window(), QString(), QStringLiteral("message_text_5"), ui::kMessageDpi,
                                      true, ui::kConfirmOnly);
            break;
        default:
            // An empty name, a missing macro or a list that could not be saved shows nothing.
            break;
    }
}

bool CMacroControlUI::SaveRows() {
    std::vector<std::string> delays;
    const int count = c_->rows != nullptr ? c_->rows->count() : 0;
    delays.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        delays.push_back(c_->rows->item(row)->data(kDelayTextRole).toString().toStdString());
    if (!editor_.SaveSelectedMacro(delays)) {
        // With no selected macro there was nothing to save, and no message is shown.
        if (editor_.SelectedMacro() >= 0) ShowMessage(kSaveFailedTextId);
        return false;
    }
    // The edits show what was written ("007" as 7, an empty one as 0).
    for (int row = 0; row < count; ++row) ShowRowDelay(row);
    if (page_ != nullptr) page_->MacrosSaved();
    return true;
}

void CMacroControlUI::CancelEdits() {
    if (editor_.SelectedMacro() < 0) return;
    // Discards unsaved changes by reading the macro back from its file before the rows are
    // rebuilt.
    editor_.ReloadSelectedMacro();
    RebuildRows();
}

void CMacroControlUI::ExportMacro() {
    if (editor_.SelectedMacro() < 0 || dialogs_ == nullptr) return;
    const std::vector<MacroEntry>& macros = editor_.Macros();
    const auto selected = static_cast<std::size_t>(editor_.SelectedMacro());
    // The macro's name is passed to the save dialog; an out-of-range selection passes an empty
    // one.
    const QString name = selected < macros.size() ? QString::fromStdString(macros[selected].name) : QString();
    const std::optional<QString> path = dialogs_->SaveFile(window(), ui::kMacroFilter, name);
    if (!path) return;
    if (editor_.ExportSelectedMacro(PathOf(*path))) {
        QString text = ui::TextOf(QLatin1String(kExportedTextId));
        // "%s" in the text becomes the file's path with the platform's separators.
        ui::CToast::Show(this, text.replace(QStringLiteral("%s"), QDir::toNativeSeparators(*path)));
    } else {
        ShowMessage(kExportFailedTextId, QDir::toNativeSeparators(*path));
    }
}

void CMacroControlUI::ImportMacro() {
    // Import is offered only with a macro selected and a dialog service set.
    if (editor_.SelectedMacro() < 0 || dialogs_ == nullptr) return;
    const std::optional<QString> path = dialogs_->OpenFile(window(), ui::kMacroFilter);
    if (!path) return;
    MacroImportProblem problem = MacroImportProblem::kNone;
    if (!editor_.ImportMacro(PathOf(*path), &problem)) {
        // A refusal names only the file name, not its folder; kNone shows no message.
        if (const char* id = ImportRefusalTextId(problem)) ShowMessage(id, QFileInfo(*path).fileName());
        return;
    }
    ShowMacroList();
    RebuildRows();
    ShowEditState();
    if (page_ != nullptr) page_->MacroListChanged();
}

void CMacroControlUI::MoveRow(MacroRowMove move) {
    const int from = editor_.SelectedRow();
    const int to = editor_.MoveSelectedRow(move);
    // A negative target means the row did not move and the list stays as it is.
    if (to < 0) return;
    // The moved row is built again from the editor: its delay edit shows the
    // row's delay, not an unsaved edit.
    RemoveRowItem(from);
    InsertRowItem(to);
    SelectListRow(to);
    RealiseRowsInView();
    StartScroll();
}

void CMacroControlUI::DeleteRow() {
    // The row is read before the delete, which changes the editor's selection.
    const int row = editor_.SelectedRow();
    if (!editor_.DeleteSelectedRow()) return;
    RemoveRowItem(row);
    SelectListRow(editor_.SelectedRow());
    RealiseRowsInView();
}

void CMacroControlUI::DeleteAllRows() {
    // Nothing is saved here: Save writes the empty macro, Cancel reloads it.
    editor_.DeleteAllRows();
    RebuildRows();
}

void CMacroControlUI::InsertMove(MacroMoveStep step, QLineEdit* distanceEdit) {
    if (editor_.SelectedMacro() < 0) return;
    // An empty distance field reads as 0.
    const int distance = distanceEdit != nullptr ? distanceEdit->text().toInt() : 0;
    editor_.InsertMoveStep(step, distance);
    ShowInsertedRows(1);
    // An inserted move is saved at once, as mouse commands are.
    SaveRows();
}

void CMacroControlUI::ShowMessage(const char* textId, const QString& file) {
    if (dialogs_ == nullptr) return;
    QString text = ui::TextOf(QString::fromLatin1(textId));
    // Without a file name the text is shown as it is.
    if (!file.isEmpty()) text.replace(QStringLiteral("%s"), file);
    dialogs_->ShowMessage(window(), QString(), text, ui::kMessageDpi, false, ui::kConfirmOnly);
}

// ---- recording ----

void CMacroControlUI::StartCapture(int mode, int kind) {
    if (editor_.SelectedMacro() < 0) return;  // no macro to record into
    const bool running = editor_.Recording();
    const std::string fixedText = c_->fixedEdit != nullptr ? c_->fixedEdit->text().toStdString() : "";
    // When the editor returns a fixed-delay text, it replaces the field's text and the cursor goes
    // to its end.
    if (const std::optional<std::string> shown = editor_.StartRecording(mode, kind, Now(), fixedText);
        shown && c_->fixedEdit != nullptr) {
        c_->fixedEdit->setText(QString::fromStdString(*shown));
        c_->fixedEdit->setCursorPosition(static_cast<int>(c_->fixedEdit->text().size()));
    }
    // The controls are turned off before host_ is asked, so nothing is edited while the capture
    // starts.
    ShowRecording(true);
    // Only a host that accepted the capture leaves the recording running, with its hint.
    if (host_ != nullptr && host_->BeginCapture(kind)) {
        ShowCaptureHint();
        return;
    }
    if (running) {
        // The running capture could not take the new kind: it ends as a stop would.
        StopRecording();
        return;
    }
    // With no host, or a refused capture when none was running, the recording is undone, the
    // controls come back and nothing is saved.
    editor_.StopRecording();
    ShowRecording(false);
}

void CMacroControlUI::StopRecording() {
    if (!editor_.Recording()) return;
    editor_.StopRecording();
    ShowRecording(false);
    if (host_ != nullptr) host_->EndCapture();
    // Every stop saves the recorded rows.
    SaveRows();
}

void CMacroControlUI::ShowCaptureHint() {
    QLabel* hint = qobject_cast<QLabel*>(c_->windowOnlyHint);
    if (hint == nullptr) return;
    // Said beside the stop button: what is read from our window only, or
    // that the keys also reach other programs. It stays after the stop, as
    // the next recording will most likely read the same.
    if (!editor_.Recording() || host_ == nullptr) return;
    // A hint is shown when the capture reads this window only, or when it reads the desktop and
    // keys also reach other programs; otherwise it is hidden.
    const bool windowOnly = !host_->DesktopCapture();
    const bool reachOthers = !windowOnly && host_->KeysReachOtherPrograms();
    if (windowOnly || reachOthers)
        ui::SetTextId(hint, QString::fromLatin1(windowOnly ? kWindowOnlyHint : kKeysReachOthersHint));
    hint->setVisible(windowOnly || reachOthers);
}

void CMacroControlUI::OnKeyMessage(int kind, unsigned wParam, unsigned scanCode, bool extended,
                                   std::uint32_t eventMs) {
    if (!editor_.Recording()) return;
    // The recorder gets the time of receipt and the event's own time stamp when one came.
    ShowRecordResult(editor_.Recorder().OnKeyMessage(kind, wParam, scanCode, extended, Now(), EventTime(eventMs)));
}

void CMacroControlUI::OnMouseMessage(int kind, unsigned wParam, unsigned xButton, QPoint globalCursor,
                                     std::uint32_t eventMs) {
    if (!editor_.Recording()) return;
    QAbstractButton* stop = c_->stop;
    // Whether the cursor is on the visible stop button, in global coordinates, is passed along
    // with the mouse event.
    const bool onStop = stop != nullptr && stop->isVisible() &&
                        QRect(stop->mapToGlobal(QPoint(0, 0)), stop->size()).contains(globalCursor);
    ShowRecordResult(
        editor_.Recorder().OnMouseMessage(kind, wParam, xButton, onStop, Now(), EventTime(eventMs)));
}

void CMacroControlUI::ShowRecordResult(const MacroRecordResult& result) {
    switch (result.change) {
        case MacroRecordResult::Change::kNothing:
            return;
        case MacroRecordResult::Change::kAdded:
            // Only the new row and the delay it rewrote: a recorded event
            // costs an item, and its widget (about a millisecond of styling)
            // is made once the event is handled, when the row is in view.
            InsertRowItem(result.row);
            // A recorded event can rewrite an earlier row's delay; only that row's text is shown
            // again.
            if (result.delayChangedRow >= 0) ShowRowDelay(result.delayChangedRow);
            // The new row's widget is made after the event has been handled, and only when it is
            // in view.
            realiseTimer_->start();
            break;
        case MacroRecordResult::Change::kReplaced:
            // A replaced event changes the row's look, not its delay text.
            ShowRowLook(result.row);
            break;
    }
    // The list follows the editor's selected row and scrolls to it after the scroll delay.
    SelectListRow(editor_.SelectedRow());
    StartScroll();
}

}  // namespace r88
