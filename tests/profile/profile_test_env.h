/*
 * A gtest fixture that gives each profile test a private home. SetUp builds a temporary root named
 * after the process id and the test, points XDG_DATA_HOME, HOME and TMPDIR into it, and sets
 * VANTIRO_DATA_DIR to the built factory data only when it is unset or empty. Keep records every
 * variable's previous value, so that TearDown can restore or unset it before deleting the root.
 */
#pragma once
// A private home for each profile test: XDG_DATA_HOME, HOME and TMPDIR point
// into a fresh temporary folder, VANTIRO_DATA_DIR at the factory data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/profile/test_files.h"

namespace r88::test {

class ProfileHome : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's names keep parallel test runs out of each other's folders.
        root_ = std::filesystem::temp_directory_path() / ("r88-profile-" + std::to_string(::getpid()) + "-" +
                                                          info->test_suite_name() + "-" + info->name());
        // Clears any leftover folder from an earlier run with the same name.
        std::filesystem::remove_all(root_);
        // tmp is created now because TMPDIR points at it.
        std::filesystem::create_directories(root_ / "tmp");
        Keep("XDG_DATA_HOME", (root_ / "data").string());
        Keep("HOME", (root_ / "home").string());
        Keep("TMPDIR", (root_ / "tmp").string());
        const char* data = std::getenv("VANTIRO_DATA_DIR");
        if (data == nullptr || *data == '\0') Keep("VANTIRO_DATA_DIR", R88_BINARY_DIR "/share/vantiro-r88");
    }

    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value.has_value)
                setenv(name.c_str(), value.text.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::filesystem::remove_all(root_);
    }

    // Ends in a slash so that callers can append file names.
    std::string Root() const { return root_.string() + "/"; }

    static std::string ReadFile(const std::string& path) { return test::ReadFile(path); }
    static void WriteFile(const std::string& path, const std::string& text) { test::WriteFile(path, text); }
    static std::map<std::string, std::string> Snapshot(const std::string& folder) {
        return test::Snapshot(folder);
    }

private:
    struct Saved {
        bool has_value;
        std::string text;
    };
    void Keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        // emplace keeps the first value recorded for a name.
        saved_.emplace(name, Saved{old != nullptr, old != nullptr ? old : ""});
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::filesystem::path root_;
    std::map<std::string, Saved> saved_;
};

}  // namespace r88::test
