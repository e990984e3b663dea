// r88ctl sound on the emulated headset card: what is set is read back, also
// by the next run through the kept state, and bad arguments are usage errors.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "cli/ctl.h"
#include "soundlib/sound_library_api.h"

namespace r88 {
namespace {

class CtlSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        state_ = std::filesystem::temp_directory_path() /
                 ("r88ctl-sound-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(state_);
    }
    // The command points the library at the emulated card; later tests get the environment they had.
    void TearDown() override {
        std::filesystem::remove_all(state_);
        for (const char* name : {kSoundBackendEnv, kSoundStateDirEnv, kSoundUsbIdsEnv}) {
            const auto it = saved_.find(name);
            if (it == saved_.end() || !it->second)
                ::unsetenv(name);
            else
                ::setenv(name, it->second->c_str(), 1);
        }
    }
    int Run(std::vector<std::string> args) {
        out_.str({});
        err_.str({});
        args.insert(args.begin(), {"--simulate", "--sim-state", state_.string(), "sound"});
        return RunCtl(args, out_, err_, nullptr);
    }
    Json::Value Values() {
        EXPECT_EQ(Run({}), 0) << err_.str();
        Json::Value v;
        EXPECT_TRUE(Json::Reader().parse(out_.str(), v));
        return v;
    }

    std::map<std::string, std::optional<std::string>> saved_ = [] {
        std::map<std::string, std::optional<std::string>> m;
        for (const char* name : {kSoundBackendEnv, kSoundStateDirEnv, kSoundUsbIdsEnv}) {
            const char* v = std::getenv(name);
            m[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        return m;
    }();
    std::filesystem::path state_;
    std::ostringstream out_, err_;
};

TEST_F(CtlSoundTest, SetValuesAreReadBackByTheNextRun) {
    ASSERT_EQ(Run({"set", "EQ_Slider3", "7"}), 0) << err_.str();
    ASSERT_EQ(Run({"set", "VolumeScalarControl", "0.3"}), 0) << err_.str();
    ASSERT_EQ(Run({"set", "Enable_MAGICVOICE", "1"}), 0) << err_.str();
    ASSERT_EQ(Run({"set", "MagicVoice_Selection", "2"}), 0) << err_.str();
    ASSERT_EQ(Run({"set", "Enable_EQ_GFX", "1"}), 0) << err_.str();
    const Json::Value v = Values();
    EXPECT_EQ(v["Equaliser"]["Bands"][2].asInt(), 7);
    EXPECT_EQ(v["Equaliser"]["Enabled"].asInt(), 1);
    EXPECT_EQ(v["Microphone"]["Percent"].asInt(), 30);
    EXPECT_EQ(v["VoiceChanger"]["Enabled"].asInt(), 1);
    // No run puts the voice preset back to the first.
    EXPECT_EQ(v["VoiceChanger"]["Preset"].asInt(), 3);
    EXPECT_TRUE(v["Microphone"]["Max"].isInt());
}

TEST_F(CtlSoundTest, AReadLeavesTheKeptStateAsItWas) {
    // A state where the window's start-up would change things: the voice
    // preset not the first, the microphone muted at its lowest.
    ASSERT_EQ(Run({"set", "MagicVoice_Selection", "3"}), 0) << err_.str();
    ASSERT_EQ(Run({"set", "MuteControl", "1"}), 0) << err_.str();
    ASSERT_EQ(Run({"set", "VolumeScalarControl", "0"}), 0) << err_.str();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(state_))
        if (entry.is_regular_file()) files.push_back(entry.path());
    ASSERT_FALSE(files.empty());
    const auto contents = [&] {
        std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> all;
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            all[file.string()] = {std::string(std::istreambuf_iterator<char>(in), {}),
                                  std::filesystem::last_write_time(file)};
        }
        return all;
    };
    const auto before = contents();

    const Json::Value v = Values();
    EXPECT_EQ(v["VoiceChanger"]["Preset"].asInt(), 4);
    EXPECT_EQ(v["Microphone"]["Muted"].asInt(), 1);
    EXPECT_EQ(v["Microphone"]["Percent"].asInt(), 0);
    EXPECT_EQ(contents(), before);
    std::size_t now = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(state_))
        now += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(now, files.size());
}

TEST_F(CtlSoundTest, BadArgumentsAreUsageErrorsAndRefusedValuesFailures) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"set", "EQ_Slider11", "1"}, 2},            // no such property
        {{"set", "GetMaxVol", "1"}, 2},              // read only
        {{"set", "VolumeScalarControl", "1.5"}, 2},  // beyond 0..1
        {{"set", "MuteControl", "yes"}, 2},
        {{"set", "EQ_Slider1"}, 2},
        {{"set", "EQ_Slider1", "99"}, 1},  // the card's range ends before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(Run(c.args), c.code) << err_.str();
        EXPECT_FALSE(err_.str().empty());
    }
}

TEST_F(CtlSoundTest, ASetThatCannotBeKeptIsAFailureAndTheNextOneIsKept) {
    ASSERT_EQ(Run({"set", "EQ_Slider3", "4"}), 0) << err_.str();
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(state_))
        if (entry.is_regular_file()) file = entry.path();
    ASSERT_FALSE(file.empty());
    // A folder where the file goes: no write can replace it, not even root's.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(Run({"set", "EQ_Slider3", "6"}), 1);
    EXPECT_NE(err_.str().find("could not be kept"), std::string::npos) << err_.str();

    // Once the file can be written again, a set is kept and read back.
    std::filesystem::remove(file);
    EXPECT_EQ(Run({"set", "EQ_Slider3", "6"}), 0) << err_.str();
    EXPECT_EQ(Values()["Equaliser"]["Bands"][2].asInt(), 6);
}

}  // namespace
}  // namespace r88
