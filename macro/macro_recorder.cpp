#include "macro/macro_recorder.h"

#include <algorithm>
#include <cctype>

#include "keyboard/key_assignment_tables.h"

namespace r88 {

namespace {

bool IsCaptureKind(int kind) {
    return kind == kMacroCaptureAppend || kind == kMacroCaptureBefore || kind == kMacroCaptureAfter ||
           kind == kMacroCaptureReplace;
}

struct MouseRow {
    unsigned down;
    unsigned up;
    int button;
    const char* nameId;
};

constexpr MouseRow kMouseRows[] = {
    {macro_msg::kLButtonDown, macro_msg::kLButtonUp, 0x01, "mouse_key_left"},
    {macro_msg::kRButtonDown, macro_msg::kRButtonUp, 0x02, "mouse_key_right"},
    {macro_msg::kMButtonDown, macro_msg::kMButtonUp, 0x04, "mouse_key_middle"},
};
constexpr MouseRow kForwardRow{macro_msg::kXButtonDown, macro_msg::kXButtonUp, 0x10, "mouse_key_forward"};
constexpr MouseRow kBackRow{macro_msg::kXButtonDown, macro_msg::kXButtonUp, 0x08, "mouse_key_back"};

const MouseRow* FindMouseRow(unsigned wParam, unsigned xButton) {
    for (const MouseRow& row : kMouseRows) {
        if (wParam == row.down || wParam == row.up) return &row;
    }
    if (wParam == macro_msg::kXButtonDown || wParam == macro_msg::kXButtonUp) {
        if (xButton == 2) return &kForwardRow;
        if (xButton == 1) return &kBackRow;
    }
    return nullptr;
}

}  // namespace

std::int64_t ParseFixedMacroDelay(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    std::int64_t value = 0;
    // Saturates instead of wrapping, so a long run of digits still reads as the largest delay.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kMaxMacroDelay) return kMaxMacroDelay;
    }
    return value;
}

CMacroRecorder::CMacroRecorder(std::vector<MacroEvent>& rows, int& selectedRow)
    : rows_(rows), selected_(selectedRow) {}

std::optional<std::string> CMacroRecorder::StartRecording(int mode, int kind, std::int64_t nowMs,
                                                          const std::string& fixedDelayText) {
    mode_ = mode;
    kind_ = kind;
    lastTime_ = nowMs;
    // The first event's delay counts from the start, on the handling clock.
    lastEventTime_.reset();
    // A release missed while no capture ran must not make the next press look like a repeat.
    for (std::vector<HeldKey>& keys : held_) keys.clear();
    if (mode != kMacroDelayFixed) return std::nullopt;
    const std::int64_t value = ParseFixedMacroDelay(fixedDelayText);
    if (value == fixedDelay_) return std::nullopt;
    fixedDelay_ = value;
    return std::to_string(value);
}

std::vector<CMacroRecorder::HeldKey>& CMacroRecorder::HeldKeysOf(int kind) {
    switch (kind) {
        case kMacroCaptureAppend:
            return held_[0];
        case kMacroCaptureBefore:
            return held_[1];
        case kMacroCaptureAfter:
            return held_[2];
        default:
            return held_[3];
    }
}

MacroRecordResult CMacroRecorder::OnKeyMessage(int kind, unsigned wParam, unsigned scanCode, bool extended,
                                               std::int64_t nowMs, std::optional<std::uint32_t> eventMs) {
    const bool selected = selected_ >= 0 && static_cast<std::size_t>(selected_) < rows_.size();
    if (!IsCaptureKind(kind) || (kind == kMacroCaptureReplace && !selected)) return {};

    const bool press = wParam == macro_msg::kKeyDown || wParam == macro_msg::kSysKeyDown;
    std::vector<HeldKey>& held = HeldKeysOf(kind);
    const HeldKey key{scanCode, extended};
    const auto at = std::find(held.begin(), held.end(), key);
    if (press) {
        if (at != held.end()) return {};  // auto-repeat, also of a key held while another was pressed
        held.push_back(key);
    } else if (at != held.end()) {
        held.erase(at);
    }

    // Scan codes wider than a byte are not in the table; they must not match by truncation.
    if (scanCode > 0xFF) return {};
    const int tableRow = FindKeyRowByScanCode(static_cast<std::uint8_t>(scanCode), extended);
    if (tableRow < 0) return {};
    const KeyTableRow& tableKey = kKeyTable[static_cast<std::size_t>(tableRow)];
    MacroEvent event;
    event.action = press ? kMacroActionDown : kMacroActionUp;
    if (tableKey.code.param2 != 0) {
        event.button = tableKey.code.param2;
        event.type = kMacroTypeKey;
    } else {
        event.button = tableKey.code.param1;
        event.type = kMacroTypeModifier;
    }

    MacroRecordResult result = Place(kind, std::move(event), nowMs, eventMs);
    result.nameId = tableKey.textId;
    return result;
}

MacroRecordResult CMacroRecorder::OnMouseMessage(int kind, unsigned wParam, unsigned xButton,
                                                 bool insideStopButton, std::int64_t nowMs,
                                                 std::optional<std::uint32_t> eventMs) {
    if (!IsCaptureKind(kind)) return {};
    const MouseRow* row = FindMouseRow(wParam, xButton);
    if (row == nullptr) return {};
    // The click that ends the capture is not part of the macro, nor is any
    // other button clicked there (a left-hander's, or one that missed).
    if (insideStopButton) return {};

    MacroEvent event;
    event.action = wParam == row->down ? kMacroActionDown : kMacroActionUp;
    event.button = row->button;
    event.type = kMacroTypeMouseButton;

    MacroRecordResult result = Place(kind, std::move(event), nowMs, eventMs);
    result.nameId = row->nameId;
    result.mouse = true;
    return result;
}

MacroRecordResult CMacroRecorder::Place(int kind, MacroEvent event, std::int64_t nowMs,
                                        std::optional<std::uint32_t> eventMs) {
    const bool selected = selected_ >= 0 && static_cast<std::size_t>(selected_) < rows_.size();
    MacroRecordResult result;

    if (kind == kMacroCaptureReplace) {
        if (!selected) return result;
        MacroEvent& target = rows_[static_cast<std::size_t>(selected_)];
        target.button = event.button;
        target.type = event.type;
        result.change = MacroRecordResult::Change::kReplaced;
        result.row = selected_;
        return result;
    }

    if (rows_.size() >= kMaxMacroRows) return result;
    if (kind != kMacroCaptureAppend && !selected) return result;

    const bool hadRows = !rows_.empty();
    int index = static_cast<int>(rows_.size());
    if (kind == kMacroCaptureBefore) index = selected_;
    if (kind == kMacroCaptureAfter) index = selected_ + 1;

    std::int64_t delay = 0;
    if (mode_ == kMacroDelayClock) {
        if (eventMs && lastEventTime_) {
            // Both stamped by the same clock: a wrap-safe difference; an
            // event stamped before the last one waited for nothing.
            const auto elapsed = static_cast<std::int32_t>(*eventMs - *lastEventTime_);
            delay = elapsed;
        } else {
            delay = nowMs - lastTime_;
        }
        lastTime_ = nowMs;
        lastEventTime_ = eventMs;
        if (delay < 0) delay = 0;  // a clock that stepped back
        if (delay > kMaxMacroDelay - 1) delay = kMaxMacroDelay;
    } else if (mode_ == kMacroDelayFixed) {
        delay = fixedDelay_;
    }

    // The time before an event is kept on the row before it, as the device
    // waits after an event; the fixed mode puts it on the new row instead.
    event.delay = 0;
    if (kind == kMacroCaptureAppend && !hadRows) {
        // The first event of a macro waits for nothing.
    } else if (mode_ == kMacroDelayFixed) {
        event.delay = delay;
    } else if (hasPrevious_ && index > 0) {
        rows_[static_cast<std::size_t>(index - 1)].delay = delay;
        result.delayChangedRow = index - 1;
    }

    rows_.insert(rows_.begin() + index, std::move(event));
    selected_ = kind == kMacroCaptureBefore ? index + 1 : index;
    hasPrevious_ = true;
    result.change = MacroRecordResult::Change::kAdded;
    result.row = index;
    return result;
}

}  // namespace r88
