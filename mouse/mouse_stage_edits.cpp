/*
 * Turns the input of the DPI stage and option controls into stored values. A scale built from the
 * device information converts steps to DPI and typed text back to a step. The stage edits grow the
 * stage vector within the five stages the mouse takes and keep at least one stage enabled. The
 * option helpers clamp the options shown and pack the stored ones into the system settings words.
 */
#include "mouse/mouse_stage_edits.h"

#include <algorithm>
#include <cctype>

namespace r88 {

namespace {
// Far beyond any DPI, and far from overflowing while digits are added.
constexpr long long kTextValueCap = 1'000'000'000LL;
}  // namespace

std::optional<DpiScale> DpiScaleOf(const MouseDeviceInfo& info) {
    // A reported step of 0 gives no scale, so no caller divides by it.
    if (info.DpiStep() == 0) return std::nullopt;
    return DpiScale{info.DpiStep(), info.DpiBase(), info.MaxDpiStep()};
}

std::uint32_t StageDpi(const DpiScale& scale, std::uint16_t step) {
    return static_cast<std::uint32_t>(step) * scale.stepDpi + scale.baseDpi;
}

long long DpiTextValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kTextValueCap);
    return negative ? -value : value;
}

std::uint16_t StepForTypedDpi(const DpiScale& scale, long long dpi) {
    if (scale.stepDpi == 0) return 0;
    // Division rounds toward zero. With step 50 and base 100, a typed 1234 (not below
    // kMinTypedDpi) gives (1234 − 100) / 50 = 22. Typed values below kMinTypedDpi are raised to it
    // first.
    const long long step = (std::max(dpi, kMinTypedDpi) - scale.baseDpi) / scale.stepDpi;
    return ClampStep(scale, step);
}

std::uint16_t ClampStep(const DpiScale& scale, long long value) {
    return static_cast<std::uint16_t>(std::clamp<long long>(value, 0, scale.maxStep));
}

bool GrowStages(std::vector<DpiStage>& stages, std::size_t n) {
    if (n >= kMouseDpiStages) return false;
    if (stages.size() <= n) stages.resize(n + 1);
    return true;
}

bool SetStageStep(std::vector<DpiStage>& stages, std::size_t n, std::uint16_t step) {
    if (!GrowStages(stages, n)) return false;
    stages[n].dpiX = step;
    return true;
}

bool SetStageEnabled(std::vector<DpiStage>& stages, std::size_t n, bool on) {
    if (n >= kMouseDpiStages) return false;
    if (!on) {
        // Only the five stages the mouse takes count.
        const std::size_t sent = std::min(stages.size(), kMouseDpiStages);
        const auto enabled = std::count_if(stages.begin(), stages.begin() + static_cast<std::ptrdiff_t>(sent),
                                           [](const DpiStage& s) { return s.enabled != 0; });
        // Refuses to clear the only enabled stage among the first five. Clearing a stage that is
        // already off, or one of two enabled stages, goes ahead.
        if (enabled == 1 && n < stages.size() && stages[n].enabled != 0) return false;
    }
    GrowStages(stages, n);
    stages[n].enabled = on ? 1 : 0;
    return true;
}

std::array<bool, kMouseDpiStages> StageChecksUsable(const std::array<bool, kMouseDpiStages>& ticked) {
    std::array<bool, kMouseDpiStages> usable;
    usable.fill(true);
    // When exactly one box is ticked, that box becomes unusable so it cannot be unticked. With
    // none or several ticked, all boxes stay usable.
    if (std::count(ticked.begin(), ticked.end(), true) == 1)
        usable[static_cast<std::size_t>(std::find(ticked.begin(), ticked.end(), true) - ticked.begin())] =
            false;
    return usable;
}

int ShownPollingOption(int value) {
    return value >= 0 && value < kPollingOptions ? value : 0;
}

int ShownLiftOffOption(int value) {
    return value >= 0 && value < kLiftOffOptions ? value : 0;
}

void SetMousePollingOption(MouseSystemSettings& system, int option) {
    // Only the option's low 16 bits go into the high half of words[2]. The low half is kept as it
    // was.
    system.words[2] = (system.words[2] & 0xFFFFu) | (static_cast<std::uint32_t>(option & 0xFFFF) << 16);
}

void SetMouseLiftOffOption(MouseSystemSettings& system, int option) {
    system.word3 = static_cast<std::uint16_t>(option);
}

}  // namespace r88
