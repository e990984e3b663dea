#pragma once
// The arithmetic of the mouse's settings tab: how a DPI step reads as DPI,
// what a typed DPI becomes, the edits the user's changes make to the stage
// list, and the options shown for stored values. No channel, no widgets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "mouse/mouse_records.h"
#include "profile/profile_records.h"

namespace r88 {

// How the mouse counts DPI: DPI per step, DPI of step 0, highest step.
struct DpiScale {
    std::uint16_t stepDpi = 0;
    std::uint16_t baseDpi = 0;
    std::uint16_t maxStep = 0;
    bool operator==(const DpiScale&) const = default;
};

// The scale of an information block; nothing while the block has no step
// size (nothing read yet): a DPI shown or typed against a guessed scale
// would be another DPI on the mouse.
std::optional<DpiScale> DpiScaleOf(const MouseDeviceInfo& info);

// The DPI shown for a step.
std::uint32_t StageDpi(const DpiScale& scale, std::uint16_t step);

// A typed DPI below this is taken as this.
inline constexpr long long kMinTypedDpi = 100;

// The number at the start of an edit's text (after blanks, with a sign), as
// a plain decimal reading gives it: 0 when there are no digits; very long
// numbers are held at a value far beyond any DPI.
long long DpiTextValue(std::string_view text);

// The step a typed DPI stands for: at least 100 DPI, then (DPI - DPI of step
// 0) / step size (integer division, so between two steps the lower one),
// held to 0..highest step (the mouse takes no more). Shown again, the step
// reads as the DPI typed whenever that DPI is one of the mouse's.
std::uint16_t StepForTypedDpi(const DpiScale& scale, long long dpi);

// A raw step value (the alternative display) held to 0..highest step.
std::uint16_t ClampStep(const DpiScale& scale, long long value);

// The tab's values of a profile: the DPI stages, the active stage, the
// polling-rate and lift-off options.
struct MouseStageSettings {
    std::vector<DpiStage> stages;
    int activeStage = 0;
    int pollingOption = 0;
    int liftOffOption = 0;
    bool operator==(const MouseStageSettings&) const = default;
};

// Stage n exists afterwards: a shorter list grows to n + 1 with zero stages.
// False (nothing changed) for n past the five stages the mouse takes.
bool GrowStages(std::vector<DpiStage>& stages, std::size_t n);

// Stage n's X step becomes step (the list grows as above; Y and the
// separate-X/Y flag are left alone).
bool SetStageStep(std::vector<DpiStage>& stages, std::size_t n, std::uint16_t step);

// Stage n is switched on or off (the list grows as above). Switching off the
// only enabled stage is refused (false): the mouse needs one stage.
bool SetStageEnabled(std::vector<DpiStage>& stages, std::size_t n, bool on);

// Which of the five enable checks the user may use, by which are ticked:
// all, except a single ticked one, which may not be unticked.
std::array<bool, kMouseDpiStages> StageChecksUsable(const std::array<bool, kMouseDpiStages>& ticked);

// The options shown for stored values: polling 0..4 and lift-off 0..1, any
// other value as option 0.
int ShownPollingOption(int value);
int ShownLiftOffOption(int value);

// The polling-rate (word 2, bits 16-31) and lift-off (word 3) options in the
// profile's system settings; the other values are left alone.
void SetMousePollingOption(MouseSystemSettings& system, int option);
void SetMouseLiftOffOption(MouseSystemSettings& system, int option);

}  // namespace r88
