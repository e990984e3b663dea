// The settings tab's arithmetic: DPI shown and typed, the stage list edits
// and the options shown for stored values.
#include "mouse/mouse_stage_edits.h"

#include <gtest/gtest.h>

namespace r88 {
namespace {

constexpr DpiScale kFifty{50, 50, 519};  // 400 DPI at step 7, 26000 at the top
constexpr DpiScale kHundred{100, 100, 200};
constexpr DpiScale kCoarse{200, 0, 30};  // steps larger than the lowest typed DPI
constexpr DpiScale kOffset{50, 100, 519};  // step 0 is 100 DPI, not one step
constexpr DpiScale kHighBase{100, 400, 60};  // step 0 above the lowest typed DPI

MouseDeviceInfo InfoWith(std::uint8_t step, std::uint16_t maxStep, std::uint16_t base) {
    MouseDeviceInfo info;
    info.bytes[MouseDeviceInfo::kDpiStep] = step;
    info.bytes[MouseDeviceInfo::kMaxDpiStep] = static_cast<std::uint8_t>(maxStep & 0xFF);
    info.bytes[MouseDeviceInfo::kMaxDpiStep + 1] = static_cast<std::uint8_t>(maxStep >> 8);
    info.bytes[MouseDeviceInfo::kDpiBase] = static_cast<std::uint8_t>(base & 0xFF);
    info.bytes[MouseDeviceInfo::kDpiBase + 1] = static_cast<std::uint8_t>(base >> 8);
    return info;
}

TEST(MouseStageEditsTest, ScaleComesFromTheInformationBlockOnceItHasAStepSize) {
    EXPECT_EQ(DpiScaleOf(MouseDeviceInfo{}), std::nullopt);
    EXPECT_EQ(DpiScaleOf(InfoWith(0, 300, 100)), std::nullopt);
    EXPECT_EQ(DpiScaleOf(InfoWith(100, 0x0120, 0x0190)), (DpiScale{100, 0x0190, 0x0120}));
    EXPECT_EQ(StageDpi(kFifty, 7), 400u);
    EXPECT_EQ(StageDpi(kFifty, 519), 26000u);
    EXPECT_EQ(StageDpi(kHundred, 0), 100u);
}

TEST(MouseStageEditsTest, TypedDpiBecomesAStepWithinTheMousesRange) {
    struct Case {
        const char* text;
        DpiScale scale;
        std::uint16_t step;
    };
    const Case cases[] = {
        {"400", kFifty, 7},
        {"1600", kFifty, 31},
        {"425", kFifty, 7},   // between steps: rounded down
        {"50", kHundred, 0},  // raised to 100 first
        {"50", kFifty, 1},
        {"", kFifty, 1},  // no number reads as 0, then 100
        {"abc", kFifty, 1},
        {"-800", kFifty, 1},
        {" 800dpi", kFifty, 15},  // the leading number counts
        {"26000", kFifty, 519},
        {"30000", kFifty, 519},  // above the highest step: the highest step
        {"99999999999999999999999", kFifty, 519},
        {"100", kCoarse, 0},  // 100 / 200 - 1 would be below step 0
        {"1000000", kCoarse, 30},
        // Step 0's DPI counts: what is typed is what the mouse then has.
        {"800", kOffset, 14},
        {"825", kOffset, 14},
        {"100", kOffset, 0},
        {"26050", kOffset, 519},
        {"200", kHighBase, 0},
        {"500", kHighBase, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepForTypedDpi(c.scale, DpiTextValue(c.text)), c.step) << '"' << c.text << '"';
    // A DPI the mouse has (from 100 up) reads back as typed, whatever step 0's DPI.
    for (const DpiScale& scale : {kFifty, kOffset, kHighBase, kHundred})
        for (std::uint16_t step : {std::uint16_t{1}, std::uint16_t{14}, std::uint16_t{60}})
            EXPECT_EQ(StepForTypedDpi(scale, StageDpi(scale, step)), step) << scale.baseDpi << " " << step;
    EXPECT_EQ(DpiTextValue("+12x"), 12);
    EXPECT_EQ(ClampStep(kFifty, -3), 0);
    EXPECT_EQ(ClampStep(kFifty, 600), 519);
    EXPECT_EQ(ClampStep(kFifty, 63), 63);
}

TEST(MouseStageEditsTest, StepAndSwitchEditsGrowTheListUpToFiveStages) {
    const DpiStage first{1, 1, 7, 9, 0xFF, 0, 0};
    const DpiStage second{1, 0, 15, 15, 0, 0xFF, 0};
    std::vector<DpiStage> stages{first, second};

    // Stage 2 of a two-stage list: the list grows by one zero stage, and only
    // the X step changes.
    ASSERT_TRUE(SetStageStep(stages, 2, 63));
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[2], (DpiStage{0, 0, 63, 0, 0, 0, 0}));
    ASSERT_TRUE(SetStageStep(stages, 0, 31));
    EXPECT_EQ(stages[0], (DpiStage{1, 1, 31, 9, 0xFF, 0, 0}));
    EXPECT_EQ(stages[1], second);

    ASSERT_TRUE(SetStageEnabled(stages, 4, true));
    ASSERT_EQ(stages.size(), 5u);
    EXPECT_EQ(stages[3], DpiStage{});
    EXPECT_EQ(stages[4].enabled, 1);

    // Past the five stages the mouse takes nothing changes.
    const std::vector<DpiStage> before = stages;
    EXPECT_FALSE(SetStageStep(stages, 5, 1));
    EXPECT_FALSE(SetStageEnabled(stages, 5, true));
    EXPECT_EQ(stages, before);
}

TEST(MouseStageEditsTest, TheOnlyEnabledStageCannotBeSwitchedOff) {
    std::vector<DpiStage> stages(3);
    stages[0].enabled = 1;
    stages[2].enabled = 1;
    ASSERT_TRUE(SetStageEnabled(stages, 0, false));
    EXPECT_EQ(stages[0].enabled, 0);
    EXPECT_FALSE(SetStageEnabled(stages, 2, false));
    EXPECT_EQ(stages[2].enabled, 1);
    // A stage that is off already may be "switched off" again.
    EXPECT_TRUE(SetStageEnabled(stages, 1, false));
    // Stages past the fifth do not count as enabled ones.
    stages.resize(7);
    stages[6].enabled = 1;
    EXPECT_FALSE(SetStageEnabled(stages, 2, false));

    using Checks = std::array<bool, kMouseDpiStages>;
    struct Case {
        Checks ticked;
        Checks usable;
    };
    const Case cases[] = {
        {{true, true, false, false, false}, {true, true, true, true, true}},
        {{false, false, true, false, false}, {true, true, false, true, true}},
        {{false, false, false, false, false}, {true, true, true, true, true}},
        {{true, true, true, true, true}, {true, true, true, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(StageChecksUsable(c.ticked), c.usable);
}

TEST(MouseStageEditsTest, OptionsShownAndStoredInTheSystemSettings) {
    const std::pair<int, int> polling[] = {{0, 0}, {4, 4}, {5, 0}, {-1, 0}, {70000, 0}};
    for (const auto& [stored, shown] : polling) EXPECT_EQ(ShownPollingOption(stored), shown) << stored;
    const std::pair<int, int> liftOff[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
    for (const auto& [stored, shown] : liftOff) EXPECT_EQ(ShownLiftOffOption(stored), shown) << stored;

    // Wheel lines share word 2 with the polling rate; the pointer values stay.
    MouseSystemSettings system{{6u | 10u << 16, 1u, 3u | 1u << 16}, 0};
    SetMousePollingOption(system, 4);
    SetMouseLiftOffOption(system, 1);
    EXPECT_EQ(system, (MouseSystemSettings{{6u | 10u << 16, 1u, 3u | 4u << 16}, 1}));
    EXPECT_EQ(MousePollingOption(system), 4);
    EXPECT_EQ(MouseLiftOffOption(system), 1);
}

}  // namespace
}  // namespace r88
