#pragma once
// What the macro editor does with each captured key or mouse-button message
// while it records: which event it becomes, where its row goes and how the
// delays are set. The editor owns the rows and the selection; the recorder
// edits them in place and says what changed so the editor can redraw only
// that. The clock is passed in, in milliseconds; an event's own time stamp,
// where it has one, sets its delay to the event before.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "macro/macro_messages.h"
#include "macro/macro_records.h"

namespace r88 {

// Delay modes.
inline constexpr int kMacroDelayClock = 1;  // the time between events
inline constexpr int kMacroDelayFixed = 2;  // the fixed delay
inline constexpr int kMacroDelayNone = 3;   // always 0

// Capture kinds: where a captured event goes.
inline constexpr int kMacroCaptureAppend = 4;
inline constexpr int kMacroCaptureBefore = 8;    // insert before the selected row
inline constexpr int kMacroCaptureAfter = 16;    // insert after the selected row
inline constexpr int kMacroCaptureReplace = 32;  // new Button and Type for the selected row

inline constexpr std::size_t kMaxMacroRows = 2000;
inline constexpr std::int64_t kDefaultFixedMacroDelay = 50;

struct MacroRecordResult {
    enum class Change { kNothing, kAdded, kReplaced };
    Change change = Change::kNothing;
    int row = -1;              // the row added or replaced
    int delayChangedRow = -1;  // another row whose delay was rewritten, or -1
    const char* nameId = "";   // text id of the event's name
    bool mouse = false;        // the name takes the mouse style
};

class CMacroRecorder {
public:
    // rows and selectedRow (-1 for none) belong to the editor and must
    // outlive the recorder.
    CMacroRecorder(std::vector<MacroEvent>& rows, int& selectedRow);
    CMacroRecorder(const CMacroRecorder&) = delete;
    CMacroRecorder& operator=(const CMacroRecorder&) = delete;

    // Begins a capture. In the fixed mode the edit's text is read as the
    // fixed delay (at most 65535); returns the text the edit should show
    // when the stored value changed.
    std::optional<std::string> StartRecording(int mode, int kind, std::int64_t nowMs,
                                              const std::string& fixedDelayText);

    // eventMs: the event's time stamp (the X server's or the kernel's, in
    // ms, wrapping at 32 bits) when it has one. Between two stamped events
    // the delay is the difference of their stamps, whatever the UI thread
    // was doing in between; otherwise nowMs, the time it is handled.
    MacroRecordResult OnKeyMessage(int kind, unsigned wParam, unsigned scanCode, bool extended,
                                   std::int64_t nowMs, std::optional<std::uint32_t> eventMs = std::nullopt);
    // xButton: the high word of the mouse data (1 back, 2 forward).
    // insideStopButton: the cursor lies on the button that ends the capture;
    // whichever button it is, that click is not part of the macro.
    MacroRecordResult OnMouseMessage(int kind, unsigned wParam, unsigned xButton, bool insideStopButton,
                                     std::int64_t nowMs, std::optional<std::uint32_t> eventMs = std::nullopt);

    int Kind() const { return kind_; }
    std::int64_t FixedDelay() const { return fixedDelay_; }

private:
    struct HeldKey {
        unsigned scanCode = 0;
        bool extended = false;
        bool operator==(const HeldKey&) const = default;
    };

    MacroRecordResult Place(int kind, MacroEvent event, std::int64_t nowMs, std::optional<std::uint32_t> eventMs);
    std::vector<HeldKey>& HeldKeysOf(int kind);

    std::vector<MacroEvent>& rows_;
    int& selected_;
    int mode_ = kMacroDelayClock;
    int kind_ = kMacroCaptureAppend;
    std::int64_t fixedDelay_ = kDefaultFixedMacroDelay;
    std::int64_t lastTime_ = 0;
    std::optional<std::uint32_t> lastEventTime_;  // the stamp of the last placed event
    bool hasPrevious_ = false;
    // The keys pressed and not released, per capture kind: a press of one
    // of them is the auto-repeat of a held key.
    std::vector<HeldKey> held_[4];
};

// The fixed delay as the edit's text gives it: an unsigned decimal number,
// at most 65535.
std::int64_t ParseFixedMacroDelay(const std::string& text);

}  // namespace r88
