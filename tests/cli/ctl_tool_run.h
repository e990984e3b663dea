#pragma once
// Runs the built r88ctl on emulated devices that keep their memories in a
// state folder of the test's own, with the user's data folder in a private
// home (a write there would show).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace r88::test {

struct ToolOutcome {
    int code = -1;
    std::string out;
    std::string err;
};

class CtlToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() / ("r88-ctl-" + std::to_string(::getpid()) + "-" +
                                                          info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(home_ = root_ / "home");
        state_ = root_ / "state";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // `environment`: further VARIABLE='value' words put before the command.
    ToolOutcome Tool(const std::string& args, const std::string& environment = {}) const {
        const std::filesystem::path out = root_ / "stdout", err = root_ / "stderr";
        const std::string command = environment + " XDG_DATA_HOME='" + home_.string() + "' XDG_CONFIG_HOME='" +
                                    home_.string() + "' " R88CTL_PATH " " + args + " >'" + out.string() +
                                    "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
    ToolOutcome Sim(const std::string& args) const {
        return Tool("--simulate --sim-state '" + state_.string() + "' " + args);
    }
    // The same with the emulated device `kind` not plugged in.
    ToolOutcome SimWithout(const std::string& kind, const std::string& args) const {
        return Tool("--simulate --sim-state '" + state_.string() + "' " + args, "R88_SIM_LEAVE_OUT='" + kind + "'");
    }
    // The demo's data folder of a device kind ("keyboard", "mouse", "MousePad", "HD").
    std::filesystem::path DataFolder(const std::string& folderName) const {
        return state_ / "data" / folderName;
    }

    static std::string Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path root_, home_, state_;
};

}  // namespace r88::test
