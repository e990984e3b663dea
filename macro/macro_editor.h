#pragma once
// The macro editor of a device page without its widgets: the macro list,
// the macro being edited with its event rows and selected row, the row
// edits, the inserted mouse steps and the recorder that fills rows from
// live input. The panel shows this state and hands the user's actions here;
// the command-line tool runs the same operations.
//
// The rows are the events as last loaded, recorded or inserted. Each row's
// delay may also be edited in the panel; those edits count only when the
// macro is saved, which takes the delays the panel shows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "macro/macro_recorder.h"
#include "macro/macro_store.h"

namespace r88 {

// How a row's action mark is shown.
enum class MacroMark { kDown, kUp, kDistance, kText };

// What a row shows besides its delay.
struct MacroRowLook {
    const char* nameId = "";  // text id of the event's name; "" when unknown
    bool mouse = false;       // the name takes the mouse style
    MacroMark mark = MacroMark::kText;
    std::string markText;  // the distance of a pointer move
};
MacroRowLook LookOfMacroEvent(const MacroEvent& event);

// Where a row moves.
enum class MacroRowMove { kUp, kDown, kTop, kBottom };

// Pointer-move steps the editor inserts.
enum class MacroMoveStep { kLeft, kRight, kUp, kDown };

class CMacroEditor {
public:
    explicit CMacroEditor(const std::string& deviceFolder = {});
    CMacroEditor(const CMacroEditor&) = delete;
    CMacroEditor& operator=(const CMacroEditor&) = delete;

    // ---- the macro list ----
    void SetFolder(const std::string& deviceFolder);
    CMacroStore& Store() { return store_; }
    // Reads the list again; the selection is cleared when its macro is gone.
    void LoadList();
    const std::vector<MacroEntry>& Macros() const { return macros_; }
    int SelectedMacro() const { return selectedMacro_; }
    // Selects a macro and loads its rows from its file (-1: none, no rows).
    void SelectMacro(int index);
    // Adds "macro_<n>" and selects it; false when none was added.
    bool AddMacro();
    // Deletes the selected macro; the rows and selection are cleared. The
    // index it had, or -1 when nothing was deleted.
    int DeleteSelectedMacro();
    // Renames the selected macro; kNoMacro when none is selected.
    MacroRename RenameSelectedMacro(const std::string& name);
    // Adds a macro whose events are a copy of the file at path and selects
    // it; refused (false) while no macro is selected and for a file the
    // store refuses (problem says why; kNone when the list refused it).
    bool ImportMacro(const std::string& path, MacroImportProblem* problem = nullptr);
    bool ExportSelectedMacro(const std::string& path) const;

    // ---- the rows of the selected macro ----
    const std::vector<MacroEvent>& Rows() const { return rows_; }
    int SelectedRow() const { return selectedRow_; }
    void SelectRow(int row);
    // Writes the selected macro's event file with the rows, each with the
    // delay its edit shows (delayTexts[i] read as ParseFixedMacroDelay does;
    // the row's own delay where there is no text), and the rows keep those
    // delays. False when no macro is selected or the file was not written.
    bool SaveSelectedMacro(const std::vector<std::string>& delayTexts);
    // Discards the edits: the rows again from the file.
    void ReloadSelectedMacro() { SelectMacro(selectedMacro_); }
    // Moves the selected row; its new index, or -1 when it did not move.
    int MoveSelectedRow(MacroRowMove move);
    bool DeleteSelectedRow();
    void DeleteAllRows();
    // A command of the row menu that inserts a button's press, release or
    // both (a click) after the selected row, or at the top when none is
    // selected, each with the fixed delay. Rows inserted by hand are not
    // limited (the next write of the image says when the device's memory is
    // too small). The number of rows inserted; 0 for a name that is not such
    // a command.
    int InsertMouseCommand(const std::string& command);
    // A pointer move of `distance` (0..255, the device's byte; larger
    // values are clamped) placed as a mouse command's row.
    void InsertMoveStep(MacroMoveStep step, int distance);

    // ---- live input ----
    CMacroRecorder& Recorder() { return recorder_; }
    bool Recording() const { return recording_; }
    // Begins a capture (any kind); what the fixed-delay edit should show
    // when the stored value changed.
    std::optional<std::string> StartRecording(int mode, int kind, std::int64_t nowMs,
                                              const std::string& fixedDelayText);
    void StopRecording() { recording_ = false; }

private:
    void InsertRow(MacroEvent event);

    CMacroStore store_;
    std::vector<MacroEntry> macros_;
    int selectedMacro_ = -1;
    std::vector<MacroEvent> rows_;
    int selectedRow_ = -1;
    CMacroRecorder recorder_{rows_, selectedRow_};
    bool recording_ = false;
};

}  // namespace r88
