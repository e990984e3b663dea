// Each mouse profile has its own DPI stages: switching from a profile with
// five stages to one with three sends the three and zeros for the others,
// and no file takes stages of another profile.
#include <QAbstractButton>

#include "mouse/mouse_records.h"
#include "mouse/qt/mouse_settings_panel_ui.h"
#include "platform/json_file.h"
#include "profile/qt/device_profile_ui.h"
#include "sim/factory_memories.h"
#include "tests/app/emulated_mouse_window_test.h"
#include "tests/profile/test_files.h"
#include "ui/find_control.h"

namespace r88 {
namespace {

using sim::SimMemory;

class MouseProfileStagesTest : public test::EmulatedMouseWindowTest {
protected:
    CDeviceProfileUI& Bar() { return *Mouse().ProfileBar(); }
    std::string PathOf(int index) {
        return Bar().List().GetDocumentPath(Bar().List().Entries().at(static_cast<std::size_t>(index)).id);
    }
    // Stage record n of profile 0's settings block in the mouse's memory.
    std::vector<uint8_t> StageRecord(std::size_t n) {
        const std::vector<uint8_t> data = cable_->Memory(SimMemory::kData);
        const auto at = static_cast<std::ptrdiff_t>(mouse_byte::kStages + n * kMouseDpiStageSize);
        return {data.begin() + at, data.begin() + at + static_cast<std::ptrdiff_t>(kMouseDpiStageSize)};
    }
};

TEST_F(MouseProfileStagesTest, ThreeStagesAfterFiveSendThreeAndZerosAndLeaveBothFilesIntact) {
    ASSERT_TRUE(ConnectMouse());
    ASSERT_TRUE(Bar().NewProfile().done);
    const std::string five = PathOf(0);
    const std::string three = PathOf(1);
    ASSERT_NE(five, three);

    // The second profile has three stages of its own.
    CJsonFile json;
    Json::Value doc = json.ReadJson(three);
    Json::Value& list = doc["Device"][0]["DPIStages"]["StageDPIs"];
    ASSERT_EQ(list.size(), 5u);
    list.resize(3);
    for (Json::ArrayIndex i = 0; i < 3; ++i) list[i]["StageDPIX"] = 20 + static_cast<int>(i);
    doc["Device"][0]["DPIStages"]["StageActive"] = 0;
    ASSERT_EQ(json.WriteJson(three, doc), 0);

    // The five-stage profile first, then the three-stage one.
    Bar().Select(0, true);
    ASSERT_EQ(Mouse().MouseProfile().ReadDpiStages().size(), 5u);
    EXPECT_NE(StageRecord(4), std::vector<uint8_t>(kMouseDpiStageSize, 0));
    const std::string fiveText = test::ReadFile(five);
    Bar().Select(1, true);
    ASSERT_EQ(Mouse().GetDocumentPath(), three);
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(StageRecord(n)[2], static_cast<uint8_t>(20 + n)) << n;
    EXPECT_EQ(StageRecord(3), std::vector<uint8_t>(kMouseDpiStageSize, 0));
    EXPECT_EQ(StageRecord(4), std::vector<uint8_t>(kMouseDpiStageSize, 0));

    // A change on the settings tab saves the profile: still its three stages.
    auto* polling = ui::FindControl<QAbstractButton>(Mouse().SettingsPanel(), QStringLiteral("polling_rate_option_2"));
    ASSERT_NE(polling, nullptr);
    polling->click();
    EXPECT_EQ(cable_->Memory(SimMemory::kData).at(mouse_byte::kPolling), 2);
    EXPECT_EQ(StageRecord(4), std::vector<uint8_t>(kMouseDpiStageSize, 0));
    const Json::Value saved = json.ReadJson(three)["Device"][0];
    EXPECT_EQ(saved["DPIStages"]["StageDPIs"].size(), 3u);
    EXPECT_EQ(saved["ReportStages"]["StageActive"].asInt(), 2);
    EXPECT_EQ(test::ReadFile(five), fiveText);

    // And back: the five-stage profile sends its five again.
    Bar().Select(0, true);
    EXPECT_NE(StageRecord(4), std::vector<uint8_t>(kMouseDpiStageSize, 0));
    EXPECT_EQ(json.ReadJson(three)["Device"][0]["DPIStages"]["StageDPIs"].size(), 3u);
    EXPECT_EQ(test::ReadFile(five), fiveText);
}

}  // namespace
}  // namespace r88
