/*
 * Edits macros kept by a store: the macro list, the selected macro and its event rows, and how an
 * event looks as a row. selectedMacro_ and selectedRow_ are -1 when nothing is selected; every
 * change to the list reloads macros_ from the store, and SelectMacro reloads rows_, dropping
 * unsaved row edits. Row edits change only rows_ until SaveSelectedMacro writes them with the
 * delays the caller passes. Inserted rows go after the selected row, take the recorder's fixed
 * delay and become selected.
 */
#include "macro/macro_editor.h"

#include <algorithm>
#include <utility>

#include "keyboard/key_assignment_tables.h"

namespace r88 {

namespace {

// Upper bound for a move distance in InsertMoveStep.
constexpr int kMaxMoveDistance = 255;

struct MouseButtonName {
    int button;
    const char* command;  // the row menu's command prefix
    const char* nameId;
};

// Button bits with their menu command prefix; InsertMouseCommand matches the text before the last
// underscore, as "middle" in "middle_click".
constexpr MouseButtonName kMouseButtons[] = {
    {0x01, "left", "mouse_key_left"},     {0x02, "right", "mouse_key_right"},
    {0x04, "middle", "mouse_key_middle"}, {0x10, "forward", "mouse_key_forward"},
    {0x08, "back", "mouse_key_back"},
};

// Modifiers are matched by param1 within the first kModifierRowCount rows; other keys by param2 in
// the remaining rows where param1 is 0; no match gives an empty id.
const char* KeyNameId(const MacroEvent& event) {
    if (event.type == kMacroTypeModifier) {
        for (std::size_t i = 0; i < kModifierRowCount; ++i)
            if (kKeyTable[i].code.param1 == event.button) return kKeyTable[i].textId;
        return "";
    }
    for (std::size_t i = kModifierRowCount; i < kKeyTable.size(); ++i) {
        const KeyAssignment& code = kKeyTable[i].code;
        if (code.param1 == 0 && code.param2 == event.button) return kKeyTable[i].textId;
    }
    return "";
}

}  // namespace

MacroRowLook LookOfMacroEvent(const MacroEvent& event) {
    MacroRowLook look;
    const bool down = event.action == kMacroActionDown;
    // A "Button" the device's byte cannot hold plays nothing: it shows as an
    // unknown key does, without a name or a distance.
    const bool fits = MacroButtonFits(event.button);
    switch (event.type) {
        case kMacroTypeKey:
        case kMacroTypeModifier:
            if (fits) look.nameId = KeyNameId(event);
            look.mark = down ? MacroMark::kDown : MacroMark::kUp;
            return look;
        case kMacroTypeMouseButton:
            look.mouse = true;
            look.mark = down ? MacroMark::kDown : MacroMark::kUp;
            // Mouse buttons are named whether or not the button fits; a button not in the table
            // gets no name.
            for (const MouseButtonName& b : kMouseButtons)
                if (b.button == event.button) look.nameId = b.nameId;
            return look;
        case kMacroTypeMoveX:
        case kMacroTypeMoveY:
            look.mouse = true;
            look.mark = MacroMark::kDistance;
            if (fits) look.markText = std::to_string(event.button);
            // For moves a down action means left or up and an up action right or down, the same
            // pairing InsertMoveStep writes.
            if (event.type == kMacroTypeMoveX)
                look.nameId = down ? "mouse_move_to_left_text" : "mouse_move_to_right_text";
            else
                look.nameId = down ? "mouse_move_to_up_text" : "mouse_move_to_down_text";
            return look;
        default:
            // Types 2 and 3 (and any other) show no direction mark.
            look.mouse = true;
            return look;
    }
}

CMacroEditor::CMacroEditor(const std::string& deviceFolder) : store_(deviceFolder) {}

void CMacroEditor::SetFolder(const std::string& deviceFolder) {
    store_.SetFolder(deviceFolder);
    LoadList();
}

void CMacroEditor::LoadList() {
    // The selection is remembered by id, so it follows its macro when the reloaded list orders
    // macros differently.
    const std::string selectedId = selectedMacro_ >= 0 && selectedMacro_ < static_cast<int>(macros_.size())
                                       ? macros_[static_cast<std::size_t>(selectedMacro_)].id
                                       : std::string();
    macros_ = store_.LoadMacroList();
    int kept = -1;
    for (std::size_t i = 0; i < macros_.size() && !selectedId.empty(); ++i)
        if (macros_[i].id == selectedId) kept = static_cast<int>(i);
    // Trace: macro "m5" at index 2 moves to index 1, so SelectMacro(1) reloads its rows; if it
    // stays at 2, rows_ and its unsaved edits are kept; if it is gone, SelectMacro(-1) clears the
    // selection.
    if (kept != selectedMacro_) SelectMacro(kept);
}

void CMacroEditor::SelectMacro(int index) {
    // Rows and row selection are cleared first, so an invalid index leaves nothing selected at
    // all.
    rows_.clear();
    selectedRow_ = -1;
    if (index < 0 || index >= static_cast<int>(macros_.size())) {
        selectedMacro_ = -1;
        return;
    }
    selectedMacro_ = index;
    rows_ = store_.LoadMacroEvents(index);
}

bool CMacroEditor::AddMacro() {
    const MacroAdded added = store_.AddMacro();
    // A negative index means the store added nothing; the list and selection stay as they were.
    if (added.index < 0) return false;
    macros_ = store_.LoadMacroList();
    SelectMacro(added.index);
    return true;
}

int CMacroEditor::DeleteSelectedMacro() {
    const int index = selectedMacro_;
    // Gives the deleted index, or -1 when nothing was deleted; on success no macro or row is
    // selected.
    if (index < 0 || !store_.DeleteMacro(index)) return -1;
    selectedMacro_ = -1;
    rows_.clear();
    selectedRow_ = -1;
    macros_ = store_.LoadMacroList();
    return index;
}

MacroRename CMacroEditor::RenameSelectedMacro(const std::string& name) {
    if (selectedMacro_ < 0) return MacroRename::kNoMacro;
    const MacroRename result = store_.RenameMacro(selectedMacro_, name);
    if (result == MacroRename::kDone) macros_ = store_.LoadMacroList();
    return result;
}

bool CMacroEditor::ImportMacro(const std::string& path, MacroImportProblem* problem) {
    // The problem is reset first, so an early false leaves it kNone.
    if (problem != nullptr) *problem = MacroImportProblem::kNone;
    if (selectedMacro_ < 0 || path.empty()) return false;
    const MacroAdded added = store_.ImportMacro(path, problem);
    if (added.index < 0) return false;
    macros_ = store_.LoadMacroList();
    SelectMacro(added.index);
    return true;
}

bool CMacroEditor::ExportSelectedMacro(const std::string& path) const {
    return selectedMacro_ >= 0 && store_.ExportMacro(selectedMacro_, path);
}

void CMacroEditor::SelectRow(int row) {
    selectedRow_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
}

bool CMacroEditor::SaveSelectedMacro(const std::vector<std::string>& delayTexts) {
    if (selectedMacro_ < 0 || selectedMacro_ >= static_cast<int>(macros_.size())) return false;
    std::vector<MacroEvent> events = rows_;
    // Delays pair with rows by position; rows without a text keep their delay and extra texts are
    // ignored.
    for (std::size_t i = 0; i < events.size() && i < delayTexts.size(); ++i)
        events[i].delay = ParseFixedMacroDelay(delayTexts[i]);
    if (!store_.SaveMacroEvents(selectedMacro_, macros_[static_cast<std::size_t>(selectedMacro_)].name,
                                events))
        return false;
    // The rows now hold what the file holds, so a row moved later keeps its saved delay.
    rows_ = std::move(events);
    return true;
}

int CMacroEditor::MoveSelectedRow(MacroRowMove move) {
    const int from = selectedRow_;
    const int last = static_cast<int>(rows_.size()) - 1;
    // Trace with five rows and row 0 selected: kUp gives -1, which fails the range check below, so
    // nothing moves and -1 is returned.
    if (from < 0 || from > last) return -1;
    int to = from;
    switch (move) {
        case MacroRowMove::kUp:
            to = from - 1;
            break;
        case MacroRowMove::kDown:
            to = from + 1;
            break;
        case MacroRowMove::kTop:
            to = 0;
            break;
        case MacroRowMove::kBottom:
            to = last;
            break;
    }
    if (to < 0 || to > last) return -1;
    // Erase then insert: rows A B C D E moving B from 1 to 3 become A C D E, then A C D B E, so B
    // ends at index 3; kBottom inserts at the end of the shortened list.
    MacroEvent event = std::move(rows_[static_cast<std::size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(event));
    selectedRow_ = to;
    return to;
}

bool CMacroEditor::DeleteSelectedRow() {
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(rows_.size())) return false;
    rows_.erase(rows_.begin() + selectedRow_);
    // After a deletion no row is selected.
    selectedRow_ = -1;
    return true;
}

void CMacroEditor::DeleteAllRows() {
    rows_.clear();
    selectedRow_ = -1;
}

void CMacroEditor::InsertRow(MacroEvent event) {
    // Without a valid selection the row goes to the top; selecting it keeps consecutive inserts in
    // their order.
    const int at = selectedRow_ >= 0 && selectedRow_ < static_cast<int>(rows_.size()) ? selectedRow_ + 1 : 0;
    // The event's own delay is replaced by the recorder's fixed delay.
    event.delay = recorder_.FixedDelay();
    rows_.insert(rows_.begin() + at, std::move(event));
    selectedRow_ = at;
}

int CMacroEditor::InsertMouseCommand(const std::string& command) {
    // Trace: "right_click" splits into "right" and "click" and inserts a down row then an up row,
    // returning 2; "left_down" inserts one row; an unknown action inserts nothing and returns 0.
    const std::size_t cut = command.rfind('_');
    if (cut == std::string::npos) return 0;
    const std::string button = command.substr(0, cut);
    const std::string action = command.substr(cut + 1);
    const auto found = std::find_if(std::begin(kMouseButtons), std::end(kMouseButtons),
                                    [&](const MouseButtonName& b) { return button == b.command; });
    if (found == std::end(kMouseButtons)) return 0;
    std::vector<std::string> actions;
    if (action == "down" || action == "click") actions.emplace_back(kMacroActionDown);
    if (action == "up" || action == "click") actions.emplace_back(kMacroActionUp);
    for (const std::string& a : actions) InsertRow(MacroEvent{a, kMacroTypeMouseButton, found->button, 0});
    return static_cast<int>(actions.size());
}

void CMacroEditor::InsertMoveStep(MacroMoveStep step, int distance) {
    MacroEvent event;
    // Distances are clamped: -5 becomes 0 and 300 becomes 255.
    event.button = std::clamp(distance, 0, kMaxMoveDistance);
    event.type =
        step == MacroMoveStep::kLeft || step == MacroMoveStep::kRight ? kMacroTypeMoveX : kMacroTypeMoveY;
    event.action =
        step == MacroMoveStep::kLeft || step == MacroMoveStep::kUp ? kMacroActionDown : kMacroActionUp;
    InsertRow(std::move(event));
}

std::optional<std::string> CMacroEditor::StartRecording(int mode, int kind, std::int64_t nowMs,
                                                        const std::string& fixedDelayText) {
    // The recording flag is set whatever the recorder returns.
    recording_ = true;
    return recorder_.StartRecording(mode, kind, nowMs, fixedDelayText);
}

}  // namespace r88
