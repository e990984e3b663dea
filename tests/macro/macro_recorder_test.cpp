/*
 * Drives CMacroRecorder with made-up key and mouse messages and checks the rows it writes into a
 * vector it shares with the test, along with the selected-row index it also holds by reference.
 * StartRecording sets the delay mode, the capture kind, the start time and the fixed-delay text.
 * OnKeyMessage and OnMouseMessage then each add, replace or skip one row and report what changed.
 * In clock mode a wait is expected on the row before the new event, so each test traces times
 * through pairs of events. Table-driven cases build a recorder over fresh storage, so state from
 * one case cannot reach the next.
 */
#include "macro/macro_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace r88 {
namespace {

// These are scan codes passed to OnKeyMessage; kA_Usage and kB_Usage are the button values the
// tests expect the recorder to store for kA and kB.
constexpr unsigned kA = 0x1E;
constexpr unsigned kB = 0x30;
constexpr unsigned kCtrl = 0x1D;
constexpr int kA_Usage = 0x04;
constexpr int kB_Usage = 0x05;

using Change = MacroRecordResult::Change;

MacroEvent Ev(const char* action, int type, int button, std::int64_t delay) {
    return MacroEvent{action, type, button, delay};
}

class MacroRecorder : public ::testing::Test {
protected:
    // Down and Up append by default, pass no extended flag and no stamp, so the recorder can only
    // time them by the handling clock t.
    MacroRecordResult Down(unsigned scan, std::int64_t t, int kind = kMacroCaptureAppend, bool ext = false) {
        return recorder_.OnKeyMessage(kind, macro_msg::kKeyDown, scan, ext, t);
    }
    MacroRecordResult Up(unsigned scan, std::int64_t t, int kind = kMacroCaptureAppend, bool ext = false) {
        return recorder_.OnKeyMessage(kind, macro_msg::kKeyUp, scan, ext, t);
    }
    std::vector<std::int64_t> Delays() const {
        std::vector<std::int64_t> delays;
        for (const MacroEvent& e : rows_) delays.push_back(e.delay);
        return delays;
    }

    std::vector<MacroEvent> rows_;
    int selected_ = -1;
    // This is declared after rows_ and selected_ because members are built in declaration order,
    // and the recorder is built with references to both.
    CMacroRecorder recorder_{rows_, selected_};
};

// Auto-repeat downs of a held key add nothing; only the first down and the up become rows. Worked:
// the start is 0, the down is at 0, the up at 1000 and a new down at 1100. Row 0 carries 1000, row
// 1 carries 100, and the newest row waits at 0 for a successor. The selection follows the last
// added row, index 2.
TEST_F(MacroRecorder, HeldKeyRecordsOnePressAndOneRelease) {
    recorder_.StartRecording(kMacroDelayClock, kMacroCaptureAppend, 0, "");
    Down(kA, 0);
    for (std::int64_t t = 500; t < 1000; t += 33) EXPECT_EQ(Down(kA, t).change, Change::kNothing);
    Up(kA, 1000);
    Down(kA, 1100);  // pressed again after the release: a new press

    EXPECT_EQ(rows_, (std::vector<MacroEvent>{Ev("down", kMacroTypeKey, kA_Usage, 1000),
                                              Ev("up", kMacroTypeKey, kA_Usage, 100),
                                              Ev("down", kMacroTypeKey, kA_Usage, 0)}));
    EXPECT_EQ(selected_, 2);
}

TEST_F(MacroRecorder, AKeyHeldWhileAnotherIsTypedStaysOnePress) {
    // The desktop repeats the held key after the other one's release: no new press.
    recorder_.StartRecording(kMacroDelayNone, kMacroCaptureAppend, 0, "");
    // Ctrl goes down at 0 and repeats at 20, 40 and 50 around A's press and release. The four
    // expected rows are Ctrl down, A down, A up and Ctrl up.
    Down(kCtrl, 0);
    Down(kA, 10);
    Down(kCtrl, 20);
    Up(kA, 30);
    Down(kCtrl, 40);
    Down(kCtrl, 50);
    Up(kCtrl, 60);
    ASSERT_EQ(rows_.size(), 4u);
    EXPECT_EQ(rows_[0].action, kMacroActionDown);
    EXPECT_EQ(rows_[1].button, kA_Usage);
    EXPECT_EQ(rows_[2].button, kA_Usage);
    EXPECT_EQ(rows_[2].action, kMacroActionUp);
    EXPECT_EQ(rows_[3].action, kMacroActionUp);
}

TEST_F(MacroRecorder, StampedEventsTakeTheirDelaysFromTheStamps) {
    // The UI thread handles the events late and unevenly; the stamps say
    // when they happened. Stamps are 32-bit server or kernel milliseconds.
    struct Case {
        const char* name;
        std::uint32_t firstStamp;
        std::uint32_t secondStamp;
        std::int64_t delay;
    } cases[] = {
        {"one stamp for both", 5000, 5000, 0},
        {"apart", 5000, 5120, 120},
        {"across the wrap", 0xFFFFFFF0u, 0x10u, 0x20},
        {"stamped before the last", 5000, 4990, 0},
        {"longer than a delay holds", 0, 70000, 65535},
    };
    // Each case starts at 1000 and handles the press at 1009 and the release at 1700, yet row 0's
    // delay comes from the stamps. Apart: 5120 − 5000 = 120. Across the 32-bit wrap: 0x10 −
    // 0xFFFFFFF0 = 0x20. A release stamped earlier than the press gives 0, and 70000 is clamped to
    // 65535.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows_.clear();
        recorder_.StartRecording(kMacroDelayClock, kMacroCaptureAppend, 1000, "");
        recorder_.OnKeyMessage(4, macro_msg::kKeyDown, kA, false, 1009, c.firstStamp);
        recorder_.OnKeyMessage(4, macro_msg::kKeyUp, kA, false, 1700, c.secondStamp);
        ASSERT_EQ(rows_.size(), 2u);
        EXPECT_EQ(rows_[0].delay, c.delay);
    }

    // The first event after a start counts from the start on the handling
    // clock; an event without a stamp as well.
    rows_.assign(1, Ev("down", kMacroTypeKey, kB_Usage, 0));
    // Worked: the existing row gets 1250 − 1000 = 250 on the handling clock, even though the event
    // carries a stamp. The stamped mouse event then gives 777800 − 777777 = 23. The release has no
    // stamp, so it falls back to the handling clock: 1400 − 1300 = 100.
    recorder_.StartRecording(kMacroDelayClock, kMacroCaptureAppend, 1000, "");
    recorder_.OnKeyMessage(4, macro_msg::kKeyDown, kA, false, 1250, 777777);
    recorder_.OnMouseMessage(4, macro_msg::kLButtonDown, 0, false, 1300, 777800);
    recorder_.OnKeyMessage(4, macro_msg::kKeyUp, kA, false, 1400);
    EXPECT_EQ(Delays(), (std::vector<std::int64_t>{250, 23, 100, 0}));
}

// The list starts empty, so the first event has no earlier row to take a wait. Clock: 1300 − 1100
// = 200 lands on row 0 and 1350 − 1300 = 50 on row 1. Fixed: each later row takes the 50 from the
// text on itself, so delayChangedRow stays −1. None: every delay is 0, yet row 1 is still reported
// as rewritten.
TEST_F(MacroRecorder, DelaysByMode) {
    struct Case {
        int mode;
        std::vector<std::int64_t> delays;
    } cases[] = {
        // The clock puts the wait before an event on the row before it.
        {kMacroDelayClock, {200, 50, 0}},
        {kMacroDelayFixed, {0, 50, 50}},
        {kMacroDelayNone, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<MacroEvent> rows;
        int selected = -1;
        CMacroRecorder recorder(rows, selected);
        recorder.StartRecording(c.mode, kMacroCaptureAppend, 1000, "50");
        MacroRecordResult first = recorder.OnKeyMessage(4, macro_msg::kKeyDown, kA, false, 1100);
        recorder.OnKeyMessage(4, macro_msg::kKeyUp, kA, false, 1300);
        MacroRecordResult third = recorder.OnKeyMessage(4, macro_msg::kKeyDown, kB, false, 1350);

        std::vector<std::int64_t> delays;
        for (const MacroEvent& e : rows) delays.push_back(e.delay);
        EXPECT_EQ(delays, c.delays) << "mode " << c.mode;
        EXPECT_EQ(first.change, Change::kAdded);
        EXPECT_EQ(first.delayChangedRow, -1);
        EXPECT_EQ(third.row, 2);
        EXPECT_EQ(third.delayChangedRow, c.mode == kMacroDelayFixed ? -1 : 1) << "mode " << c.mode;
    }
}

// Row 0's delay is the up time minus the down at 0, held within 0..65535. So 70000 becomes 65535,
// and a clock that went back to −5 gives 0.
TEST_F(MacroRecorder, ClockDelayIsClamped) {
    struct Case {
        std::int64_t upAt;
        std::int64_t delay;
    } cases[] = {
        {65534, 65534}, {65535, 65535}, {70000, 65535}, {-5, 0},  // a clock that stepped back
    };
    for (const Case& c : cases) {
        rows_.clear();
        recorder_.StartRecording(kMacroDelayClock, kMacroCaptureAppend, 0, "");
        Down(kA, 0);
        Up(kA, c.upAt);
        ASSERT_EQ(rows_.size(), 2u);
        EXPECT_EQ(rows_[0].delay, c.delay) << c.upAt;
    }
}

// StartRecording keeps the last recorded event. After the A up at 20 and a restart at 5000, the B
// down at 5400 writes 5400 − 5000 = 400 onto row 1, the up of the earlier recording.
TEST_F(MacroRecorder, PreviousEventOutlivesTheRecording) {
    recorder_.StartRecording(kMacroDelayClock, kMacroCaptureAppend, 0, "");
    Down(kA, 10);
    Up(kA, 20);
    recorder_.StartRecording(kMacroDelayClock, kMacroCaptureAppend, 5000, "");
    MacroRecordResult r = Down(kB, 5400);
    EXPECT_EQ(r.delayChangedRow, 1);
    EXPECT_EQ(Delays(), (std::vector<std::int64_t>{10, 400, 0}));

    // A release the last capture missed does not swallow the next press.
    Down(kA, 6000);
    // The restart clears held keys, so A, pressed at 6000 and never released, records again when
    // pressed after it.
    recorder_.StartRecording(kMacroDelayNone, kMacroCaptureAppend, 7000, "");
    EXPECT_EQ(Down(kA, 7100).change, Change::kAdded);
}

// The extended flag picks the right-hand Ctrl name and button over the left-hand ones. System key
// messages record like plain ones. Scan 0, or a scan wider than one byte, records nothing.
TEST_F(MacroRecorder, KeysFromTheKeyTable) {
    struct Case {
        unsigned wParam;
        unsigned scan;
        bool ext;
        bool recorded;
        MacroEvent event;
        std::string nameId;
    } cases[] = {
        {macro_msg::kKeyDown, kCtrl, true, true, Ev("down", kMacroTypeModifier, 0x10, 0),
         "keyboard_key_RCtrl"},
        {macro_msg::kSysKeyUp, kCtrl, false, true, Ev("up", kMacroTypeModifier, 0x01, 0),
         "keyboard_key_LCtrl"},
        {macro_msg::kSysKeyDown, kB, false, true, Ev("down", kMacroTypeKey, kB_Usage, 0), "keyboard_key_B"},
        {macro_msg::kKeyDown, 0x00, false, false, {}, ""},
        {macro_msg::kKeyDown, 0x100 + kA, false, false, {}, ""},  // wider than a byte
    };
    for (const Case& c : cases) {
        rows_.clear();
        recorder_.StartRecording(kMacroDelayNone, kMacroCaptureAppend, 0, "");
        MacroRecordResult r = recorder_.OnKeyMessage(kMacroCaptureAppend, c.wParam, c.scan, c.ext, 0);
        SCOPED_TRACE(c.scan);
        if (!c.recorded) {
            EXPECT_EQ(r.change, Change::kNothing);
            EXPECT_TRUE(rows_.empty());
            continue;
        }
        ASSERT_EQ(rows_.size(), 1u);
        EXPECT_EQ(rows_[0], c.event);
        EXPECT_EQ(r.nameId, c.nameId);
        EXPECT_FALSE(r.mouse);
    }
}

// Before inserts at the selected row, so the selection moves down with the old row. After inserts
// behind it and selects the new row. Replace keeps the selected row's action and delay and takes
// only the new type and button. With no selection, or one past the end, nothing changes.
TEST_F(MacroRecorder, PlacementAroundTheSelectedRow) {
    const std::vector<MacroEvent> start{Ev("down", kMacroTypeKey, 0x20, 500),
                                        Ev("up", kMacroTypeKey, 0x20, 700),
                                        Ev("down", kMacroTypeKey, 0x21, 900)};
    const MacroEvent aDown = Ev("down", kMacroTypeKey, kA_Usage, 0);
    struct Case {
        int kind;
        int selected;
        std::vector<MacroEvent> rows;
        int selectedAfter;
        Change change;
    } cases[] = {
        {kMacroCaptureBefore, 1, {start[0], aDown, start[1], start[2]}, 2, Change::kAdded},
        {kMacroCaptureAfter, 1, {start[0], start[1], aDown, start[2]}, 2, Change::kAdded},
        {kMacroCaptureBefore, 0, {aDown, start[0], start[1], start[2]}, 1, Change::kAdded},
        {kMacroCaptureReplace,
         1,
         {start[0], Ev("up", kMacroTypeKey, kA_Usage, 700), start[2]},
         1,
         Change::kReplaced},
        {kMacroCaptureBefore, -1, start, -1, Change::kNothing},
        {kMacroCaptureAfter, -1, start, -1, Change::kNothing},
        {kMacroCaptureReplace, -1, start, -1, Change::kNothing},
        {kMacroCaptureAfter, 3, start, 3, Change::kNothing},  // stale selection
    };
    for (const Case& c : cases) {
        // A fresh recorder: nothing recorded before, so no delay is rewritten.
        std::vector<MacroEvent> rows = start;
        int selected = c.selected;
        CMacroRecorder recorder(rows, selected);
        recorder.StartRecording(kMacroDelayNone, c.kind, 0, "");
        MacroRecordResult r = recorder.OnKeyMessage(c.kind, macro_msg::kKeyDown, kA, false, 0);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " selected " << c.selected);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(selected, c.selectedAfter);
        EXPECT_EQ(r.change, c.change);
    }
}

// Clock mode, After row 0: the A down goes in at row 1. The A up at 250 then sets row 1 to 250 −
// 100 = 150, and row 0 keeps its 500.
TEST_F(MacroRecorder, InsertedEventsTakeTheirDelays) {
    rows_ = {Ev("down", kMacroTypeKey, 0x20, 500), Ev("up", kMacroTypeKey, 0x20, 700)};
    selected_ = 0;
    recorder_.StartRecording(kMacroDelayClock, kMacroCaptureAfter, 0, "");
    Down(kA, 100, kMacroCaptureAfter);  // nothing recorded before: row 0 keeps its delay
    MacroRecordResult r = Up(kA, 250, kMacroCaptureAfter);
    EXPECT_EQ(r.row, 2);
    EXPECT_EQ(r.delayChangedRow, 1);
    EXPECT_EQ(Delays(), (std::vector<std::int64_t>{500, 150, 0, 700}));

    // Fixed 80, Before the selected A up at row 2: the B down takes 80 itself and rewrites no row.
    // The selection moves to 3, along with the A up.
    recorder_.StartRecording(kMacroDelayFixed, kMacroCaptureBefore, 300, "80");
    r = Down(kB, 400, kMacroCaptureBefore);
    EXPECT_EQ(r.row, 2);
    EXPECT_EQ(r.delayChangedRow, -1);
    EXPECT_EQ(Delays(), (std::vector<std::int64_t>{500, 150, 80, 0, 700}));
    EXPECT_EQ(selected_, 3);
}

// X buttons 1 and 2 record as back and forward; other X values, and moves, record nothing. A
// button message flagged as inside the stop button is dropped whatever the button.
TEST_F(MacroRecorder, MouseButtons) {
    struct Case {
        unsigned wParam;
        unsigned xButton;
        bool insideStop;
        bool recorded;
        MacroEvent event;
        std::string nameId;
    } cases[] = {
        {macro_msg::kXButtonDown, 1, false, true, Ev("down", kMacroTypeMouseButton, 0x08, 0),
         "mouse_key_back"},
        {macro_msg::kXButtonUp, 2, false, true, Ev("up", kMacroTypeMouseButton, 0x10, 0),
         "mouse_key_forward"},
        {macro_msg::kXButtonDown, 3, false, false, {}, ""},
        {macro_msg::kLButtonDown, 0, false, true, Ev("down", kMacroTypeMouseButton, 0x01, 0),
         "mouse_key_left"},
        {macro_msg::kLButtonDown, 0, true, false, {}, ""},
        {macro_msg::kLButtonUp, 0, true, false, {}, ""},
        // Any button clicked on the stop button: a left-hander's primary, a slip.
        {macro_msg::kRButtonUp, 0, true, false, {}, ""},
        {macro_msg::kXButtonDown, 1, true, false, {}, ""},
        {macro_msg::kRButtonUp, 0, false, true, Ev("up", kMacroTypeMouseButton, 0x02, 0), "mouse_key_right"},
        {macro_msg::kMButtonDown, 0, false, true, Ev("down", kMacroTypeMouseButton, 0x04, 0),
         "mouse_key_middle"},
        {0x200, 0, false, false, {}, ""},  // a move
    };
    for (const Case& c : cases) {
        rows_.clear();
        recorder_.StartRecording(kMacroDelayNone, kMacroCaptureAppend, 0, "");
        MacroRecordResult r =
            recorder_.OnMouseMessage(kMacroCaptureAppend, c.wParam, c.xButton, c.insideStop, 0);
        SCOPED_TRACE(testing::Message() << std::hex << c.wParam << " x" << c.xButton);
        if (!c.recorded) {
            EXPECT_EQ(r.change, Change::kNothing);
            EXPECT_TRUE(rows_.empty());
            continue;
        }
        ASSERT_EQ(rows_.size(), 1u);
        EXPECT_EQ(rows_[0], c.event);
        EXPECT_EQ(r.nameId, c.nameId);
        EXPECT_TRUE(r.mouse);
    }
}

// At kMaxMacroRows, append, before and after are refused for keys and mouse alike, and the
// selection stays at 5.
TEST_F(MacroRecorder, FullListTakesNoMore) {
    rows_.assign(kMaxMacroRows, Ev("down", kMacroTypeKey, 0x20, 0));
    selected_ = 5;
    for (int kind : {kMacroCaptureAppend, kMacroCaptureBefore, kMacroCaptureAfter}) {
        recorder_.StartRecording(kMacroDelayClock, kind, 0, "");
        EXPECT_EQ(Down(kA, 10, kind).change, Change::kNothing);
        EXPECT_EQ(recorder_.OnMouseMessage(kind, macro_msg::kRButtonDown, 0, false, 20).change,
                  Change::kNothing);
    }
    EXPECT_EQ(rows_.size(), kMaxMacroRows);
    EXPECT_EQ(selected_, 5);
    // Replacing adds nothing, so it still works.
    recorder_.StartRecording(kMacroDelayNone, kMacroCaptureReplace, 0, "");
    EXPECT_EQ(Down(kA, 30, kMacroCaptureReplace).change, Change::kReplaced);
}

// StartRecording reads the edit text only in fixed mode and returns text to put back into the
// edit, or nothing. Values clamp to 65535, even past the 64-bit range; trailing non-digits are
// dropped and empty reads as 0. The cases reading 50 expect no text back while 120 does, and a
// fresh recorder holds 50, as the clock-mode case shows.
TEST(MacroRecorderFixedDelay, TextOfTheEdit) {
    struct Case {
        int mode;
        std::string text;
        std::optional<std::string> shown;
        std::int64_t fixed;
    } cases[] = {
        {kMacroDelayFixed, "70000", "65535", 65535},
        {kMacroDelayFixed, "99999999999999999999999", "65535", 65535},
        {kMacroDelayFixed, "50", std::nullopt, 50},
        {kMacroDelayFixed, "050", std::nullopt, 50},
        {kMacroDelayFixed, "120", "120", 120},
        {kMacroDelayFixed, "", "0", 0},
        {kMacroDelayFixed, "12ab", "12", 12},
        {kMacroDelayClock, "70000", std::nullopt, 50},  // read in the fixed mode only
    };
    for (const Case& c : cases) {
        std::vector<MacroEvent> rows;
        int selected = -1;
        CMacroRecorder recorder(rows, selected);
        EXPECT_EQ(recorder.StartRecording(c.mode, kMacroCaptureAppend, 0, c.text), c.shown) << c.text;
        EXPECT_EQ(recorder.FixedDelay(), c.fixed) << c.text;
    }
}

}  // namespace
}  // namespace r88
