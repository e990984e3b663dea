// A profile document named by a caller: only a regular file of at most
// 8 MiB is read (checked on the opened descriptor, never waiting on a FIFO),
// and only a JSON profile document of the device's kind is taken.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "cli/profile_document_file.h"
#include "device/device_tables.h"
#include "platform/json_file.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;

class ProfileDocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named by process id alone, so tests running in parallel within one process
        // would share it.
        root_ = fs::temp_directory_path() / ("r88-document-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Returns the written path, so a case can create its file and name it in one expression.
    fs::path Write(const char* name, const std::string& text) {
        std::ofstream(root_ / name, std::ios::binary) << text;
        return root_ / name;
    }
    // A minimal document with LightInfo.SelectItem = 1. With a section key, it also puts value
    // into that section's StageActive. A null key gives the document used as the pad's.
    static std::string Document(const char* sectionKey, int value) {
        Json::Value doc;
        doc["Device"][0]["LightInfo"]["SelectItem"] = 1;
        if (sectionKey != nullptr) {
            doc["Device"][0][sectionKey]["StageActive"] = value;
            // The mouse reads its options with its system settings.
            doc["Device"][0]["SystemStages"]["MouseSpeed"] = 10;
        }
        return CJsonFile::StyledText(doc);
    }

    fs::path root_;
};

TEST_F(ProfileDocumentFileTest, OnlyARegularFileOfAProfileOfTheKindIsTaken) {
    const fs::path fifo = root_ / "fifo";
    // A plain open of a FIFO waits for a writer. The two-second bound below catches a read that
    // waits.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, root_ / "fifo-link");
    // Exactly at the limit is taken: blanks before the document.
    const std::string light = Document(nullptr, 0);
    // Spaces before the document keep it valid JSON, so only its size decides: exactly the limit
    // is taken, and one byte more is refused.
    const fs::path atLimit =
        Write("limit.Json", std::string(kMaxProfileDocumentBytes - static_cast<long long>(light.size()), ' ') + light);
    const fs::path overLimit = Write("over.Json", std::string(kMaxProfileDocumentBytes + 1 - light.size(), ' ') + light);
    struct Case {
        const char* what;
        fs::path path;
        int kind;
        ProfileDocumentRead::Result result;
        const char* problem;  // what the sentence ends with
    };
    // A missing file ends with the system's message instead of "not a file". ReportStages 9 is
    // refused with the mouse's ranges in the sentence, while 2 is taken.
    const Case cases[] = {
        {"a pad's document", Write("pad.Json", light), kDeviceMousePad, ProfileDocumentRead::kOk, ""},
        {"8 MiB", atLimit, kDeviceMousePad, ProfileDocumentRead::kOk, ""},
        {"over 8 MiB", overLimit, kDeviceMousePad, ProfileDocumentRead::kNotAFile, ": not a file"},
        {"a FIFO", fifo, kDeviceKeyboard, ProfileDocumentRead::kNotAFile, ": not a file"},
        {"a symlink to a FIFO", root_ / "fifo-link", kDeviceKeyboard, ProfileDocumentRead::kNotAFile, ": not a file"},
        {"a device", "/dev/zero", kDeviceKeyboard, ProfileDocumentRead::kNotAFile, ": not a file"},
        {"a folder", root_, kDeviceKeyboard, ProfileDocumentRead::kNotAFile, ": not a file"},
        {"missing", root_ / "absent.Json", kDeviceKeyboard, ProfileDocumentRead::kNotAFile,
         ": No such file or directory"},
        {"not JSON", Write("text.Json", "LightInfo = 1\n"), kDeviceKeyboard, ProfileDocumentRead::kRefused,
         ": not a JSON profile document; nothing written"},
        {"no Device[0]", Write("empty.Json", "{\"Device\": []}"), kDeviceKeyboard, ProfileDocumentRead::kRefused,
         ": no \"Device\"[0] section; nothing written"},
        {"a mouse's document to the keyboard", Write("mouse.Json", Document("ReportStages", 1)), kDeviceKeyboard,
         ProfileDocumentRead::kRefused, ": a profile of another device kind; nothing written"},
        {"a mouse's polling option outside its table", Write("rate.Json", Document("ReportStages", 9)),
         kDeviceMouse, ProfileDocumentRead::kRefused, "is not one of the mouse's (0..4, 0..1); nothing written"},
        {"a mouse's document in its tables", Write("mouse-ok.Json", Document("ReportStages", 2)), kDeviceMouse,
         ProfileDocumentRead::kOk, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        const ProfileDocumentRead read = ReadProfileDocumentFile(c.path.string(), c.kind);
        // Each read, the FIFO ones included, must return within two seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(read.result, c.result) << read.problem;
        if (c.result == ProfileDocumentRead::kOk) {
            EXPECT_TRUE(read.document.isObject());
            EXPECT_EQ(read.document["Device"][0]["LightInfo"]["SelectItem"].asInt(), 1);
        } else {
            // Every problem sentence begins with the path as given, then ends with the case's
            // reason.
            EXPECT_TRUE(read.problem.starts_with(c.path.string())) << read.problem;
            EXPECT_TRUE(read.problem.ends_with(c.problem)) << read.problem;
        }
    }
}

}  // namespace
}  // namespace r88
