#pragma once
// The macro tab of the keyboard and mouse pages: the device's macros, the
// event rows of the selected one, recording from live input and the row
// edits. Its controls are found by name in its layout
// ("XML/CustomControlXML/MacroControl.ui"); what the operations do lives in
// CMacroEditor.
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "macro/macro_editor.h"
#include "ui/notify.h"

class QLineEdit;
class QListWidgetItem;
class QTimer;
class QValidator;

namespace r88 {

namespace ui {
class IDialogs;
}
class IMacroPage;
class IMacroPanelHost;

class CMacroControlUI : public QWidget {
    Q_OBJECT
public:
    // Control names of the layout.
    static constexpr char kNameList[] = "macro_name_list";
    static constexpr char kActionList[] = "macro_action_list";
    static constexpr char kActionRow[] = "macro_action";
    static constexpr char kRowDelayEdit[] = "macro_delay";
    static constexpr char kActionLayout[] = "macro_action_layout";
    static constexpr char kRenameEdit[] = "macro_edit_macroname";
    static constexpr char kStartButton[] = "macro_btn_starredio";
    static constexpr char kStopButton[] = "macro_btn_stopredio";
    static constexpr char kFixedDelayCheck[] = "macro_check_time";
    static constexpr char kFixedDelayEdit[] = "macro_fixed_time_edit";
    // Shown while a capture reads only our own window.
    static constexpr char kWindowOnlyHint[] = "macro_window_only_hint";
    // The hint's text while the desktop's keys are read but not taken.
    static constexpr char kKeysReachOthersHint[] = "macro_keys_reach_others_hint";
    // The delay before the selected row is brought into view after rows were added.
    static constexpr int kScrollDelayMs = 50;

    explicit CMacroControlUI(QWidget* parent = nullptr);
    ~CMacroControlUI() override;

    // ---- set-up by the page, in this order ----
    void BindControls();
    void SetPage(IMacroPage* page) { page_ = page; }
    void SetHost(IMacroPanelHost* host) { host_ = host; }
    void SetDialogs(ui::IDialogs* dialogs) { dialogs_ = dialogs; }
    // The device's data folder: the macro list is read and shown.
    void SetFolder(const std::string& deviceFolder);
    // Milliseconds of a steady clock (the recorder's delays); tests script it.
    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

    // ---- called by the main window ----
    // A user action on one of the panel's controls; false when n is not the panel's.
    bool HandleNotification(const ui::Notification& n);
    // A command of the row menu ("left_down", …, "macro_action_edit"); false
    // when it is not one.
    bool HandleMenuCommand(const QString& command);
    // Captured input while a capture runs: the key's set-1 scan code and
    // extended flag, or the mouse message with its X-button number and the
    // cursor's screen position; eventMs: the event's own time stamp in ms
    // (0: none), which sets the delays between stamped events.
    void OnKeyMessage(int kind, unsigned wParam, unsigned scanCode, bool extended, std::uint32_t eventMs = 0);
    void OnMouseMessage(int kind, unsigned wParam, unsigned xButton, QPoint globalCursor,
                        std::uint32_t eventMs = 0);
    // What the running capture reads changed: the hint beside the stop
    // button says what it reads now.
    void ShowCaptureHint();
    // Ends a running capture: editing enabled again, the host's capture
    // removed, the macro saved. Nothing when none runs.
    void StopRecording();
    bool Recording() const { return editor_.Recording(); }
    // The language changed: the row names again.
    void RetranslateRows();

    CMacroEditor& Editor() { return editor_; }
    const CMacroEditor& Editor() const { return editor_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    struct Controls;

    std::int64_t Now() const;
    // The macro list, the rows and the enabled controls as the editor has them.
    void ShowMacroList();
    void ShowEditState();
    void ShowRecording(bool recording);
    // Rows: one action-list item per editor row, of the same index, with a
    // row widget while it is in view; all again, or a few changed ones.
    void RebuildRows();
    void InsertRowItem(int row);
    void RemoveRowItem(int row);
    void ShowInsertedRows(int count);
    std::pair<int, int> RowsInView() const;
    void RealiseRowsInView();
    void Realise(QListWidgetItem* item, int row);
    void ShowRowLook(int row);
    void ShowRowDelay(int row);
    QString RowDelayText(int row) const;
    void SelectListRow(int row);
    QWidget* RowWidget(int row) const;
    QLineEdit* DelayEdit(int row) const;
    void StartScroll();
    void ScrollToSelectedRow();
    // The operations of the buttons.
    void OnNameSelectionChanged();
    void OnActionSelectionChanged();
    void OnRowsScrolled();
    void OnRowMenuRequested(const QPoint& pos);
    void SelectMacro(int index);
    void AddMacro();
    void DeleteMacro();
    void RenameMacro();
    bool SaveRows();
    void CancelEdits();
    void ExportMacro();
    void ImportMacro();
    void MoveRow(MacroRowMove move);
    void DeleteRow();
    void DeleteAllRows();
    void InsertMove(MacroMoveStep step, QLineEdit* distanceEdit);
    // A message box with the text of textId, "%s" replaced by file.
    void ShowMessage(const char* textId, const QString& file = QString());
    void StartCapture(int mode, int kind);
    void ShowRecordResult(const MacroRecordResult& result);

    std::unique_ptr<Controls> c_;
    QTimer* scrollTimer_ = nullptr;
    QTimer* realiseTimer_ = nullptr;          // row widgets for the rows in view
    QValidator* delayValidator_ = nullptr;    // shared by the rows' delay edits
    std::vector<QListWidgetItem*> realised_;  // the action-list items that have widgets
    CMacroEditor editor_;
    IMacroPage* page_ = nullptr;
    IMacroPanelHost* host_ = nullptr;
    ui::IDialogs* dialogs_ = nullptr;
    std::function<std::int64_t()> clock_;
};

}  // namespace r88
