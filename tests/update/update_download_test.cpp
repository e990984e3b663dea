/*
 * Exercises CUpdateDownloader and the helpers around its download folder over HTTPS, against a
 * loopback server signed by a per-test authority. The fixture makes a fresh root under the temp
 * directory, a test authority in it and a private files folder, and points the settings' caFile at
 * that authority; TearDown removes the root. Each download test checks the result code together
 * with the folder's contents, so a failed or refused download must leave the folder empty and the
 * output path blank. The last tests cover the start-up sweep of temp files left by a dead process,
 * the https check on the service URL, and the modes EnsurePrivateFolder enforces.
 */
#include "update/update_download.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
#include "platform/temp_file_name.h"
#include "platform/temp_files.h"
#include "tests/update/loopback_server.h"

namespace r88 {
namespace {

namespace fs = std::filesystem;
using test::CLoopbackServer;
using test::HttpResponse;
using test::Reply;

class UpdateDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ClearProxyEnvironment();
        root_ = fs::temp_directory_path() / ("r88-download-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        authority_ = test::MakeTestAuthority(root_.string(), "dl");
        // The trailing slash matters because file names are appended to folder_ directly.
        folder_ = (root_ / "files").string() + "/";
        ASSERT_TRUE(EnsurePrivateFolder(folder_));
        settings_.caFile = authority_.caFile;
    }
    void TearDown() override { fs::remove_all(root_); }

    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path root_;
    test::TestAuthority authority_;
    std::string folder_;
    WebClientSettings settings_;
};

// The URL's last segment is percent-decoded and its query dropped, so
// files/r88%20setup_1.0.4.deb?sig=1 is saved as r88 setup_1.0.4.deb. The progress callback gets
// non-decreasing percentages ending at 100, and only the finished file remains in the folder.
TEST_F(UpdateDownloadTest, ACompleteFileArrivesWithItsProgress) {
    const std::string content(300 * 1024, 'u');
    CLoopbackServer server(
        [&](const test::ReceivedRequest&) {
            return Reply{HttpResponse(content, 200, "application/octet-stream")};
        },
        &authority_);
    CUpdateDownloader downloader(settings_);
    std::vector<int> percents;
    std::string path;
    const DownloadResult result = downloader.Download(
        {server.BaseUrl() + "files/r88%20setup_1.0.4.deb?sig=1", server.BaseUrl(), folder_},
        [&](int p) { percents.push_back(p); }, path);
    ASSERT_EQ(result, DownloadResult::kDone);
    EXPECT_EQ(path, folder_ + "r88 setup_1.0.4.deb");
    std::ifstream in(path, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), content);
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"r88 setup_1.0.4.deb"});
}

TEST_F(UpdateDownloadTest, AFailedTransferLeavesNothingBehind) {
    const std::string content(200 * 1024, 'b');
    struct Case {
        const char* what;
        Reply reply;
        std::uint64_t cap;
        DownloadResult result;
    };
    // The cap is the request's fourth field: 1u << 30 bytes leaves the 200 KB body well under it,
    // while 100 KB does not. Every case must end with an empty path and an empty folder, whether
    // the body broke off after 64 KB, the status was an error, or no file was delivered.
    const Case cases[] = {
        {"connection broken mid-body", Reply{HttpResponse(content), 0, 64 * 1024}, 1u << 30,
         DownloadResult::kNetwork},
        {"an error status", Reply{HttpResponse("<html>gone</html>", 404)}, 1u << 30,
         DownloadResult::kNetwork},
        {"larger than the cap", Reply{HttpResponse(content)}, 100 * 1024, DownloadResult::kTooLarge},
        {"no content", Reply{HttpResponse("", 204)}, 1u << 30, DownloadResult::kNoFile},
        {"an empty body", Reply{HttpResponse("", 200)}, 1u << 30, DownloadResult::kNoFile},
        // Redirects are not followed, wherever they point.
        {"302 on the same host", Reply{test::HttpRedirect(302, "/files/x.deb")}, 1u << 30,
         DownloadResult::kNoFile},
        {"301 to another host", Reply{test::HttpRedirect(301, "https://localhost:1/x.deb")}, 1u << 30,
         DownloadResult::kNoFile},
        {"307 on the same host", Reply{test::HttpRedirect(307, "/x.deb")}, 1u << 30, DownloadResult::kNoFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server([&](const test::ReceivedRequest&) { return c.reply; }, &authority_);
        CUpdateDownloader downloader(settings_);
        std::string path;
        DownloadRequest request{server.BaseUrl() + "x.deb", server.BaseUrl(), folder_, c.cap};
        EXPECT_EQ(downloader.Download(request, {}, path), c.result);
        EXPECT_EQ(path, "");
        EXPECT_TRUE(FolderEntries().empty());
    }
}

// Before any request goes out, the URL must be https, name the same host and port as the service
// base, and end in a plain file name that stays plain after percent-decoding. Anything else, text
// that is no URL included, is refused, and the server records nothing.
TEST_F(UpdateDownloadTest, OnlyPlainNamesFromTheServiceHostOverHttpsAreTaken) {
    CLoopbackServer server([](const test::ReceivedRequest&) { return Reply{HttpResponse("data")}; },
                           &authority_);
    const std::string base = server.BaseUrl();
    const std::string port = std::to_string(server.Port());
    const std::string cases[] = {
        "http://127.0.0.1:" + port + "/x.deb",   // not https
        "https://localhost:" + port + "/x.deb",  // another host name
        "https://127.0.0.1:1/x.deb",             // another port
        base,                                    // no file name
        base + "files/..",                       // not a plain name
        base + "files/..%2Fevil.deb",            // decodes to a path
        base + "%2E%2E",                         // decodes to ".."
        base + "files/../evil.deb",              // climbs out of its folder
        base + "files/%2e%2e/evil.deb",          // the same, encoded
        base + "a/..%2f..%2fb/evil.deb",         // an encoded climb inside one segment
        "not a url",
    };
    for (const std::string& url : cases) {
        CUpdateDownloader downloader(settings_);
        std::string path;
        EXPECT_EQ(downloader.Download({url, base, folder_}, {}, path), DownloadResult::kRefused) << url;
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(UpdateDownloadTest, ADownloadCutOffByACrashIsSweptAtStart) {
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string saved = old != nullptr ? old : "";
    // Points the cache folder at the test root so the download folder lives inside it; the old
    // value is restored at the end.
    setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
    const std::string folder = PrivateDownloadFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, UpdateDownloadFolderPath());

    // fork and waitpid give a process id whose process is now gone. A temp file whose prefix
    // carries that id is swept, one carrying this process's id is kept as still being written, and
    // a plain file is left alone, so exactly one removal is counted.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);  // a writer that is gone
    const std::string stale = TempFilePrefix("fw_0110.bin", child) + "abc123";
    const std::string live = TempFilePrefix("r88_1.0.4.deb", getpid()) + "def456";
    for (const std::string& name : {stale, live, std::string("fw_0100.bin")}) std::ofstream(folder + name) << "x";

    const std::vector<SweepFolder> folders = ApplicationSweepFolders("");
    const auto entry = std::find_if(folders.begin(), folders.end(),
                                    [&](const SweepFolder& f) { return f.path == folder; });
    ASSERT_NE(entry, folders.end());
    EXPECT_EQ(SweepStaleTempFiles(std::vector<SweepFolder>{*entry}).removed, 1);
    EXPECT_FALSE(fs::exists(folder + stale));
    EXPECT_TRUE(fs::exists(folder + live));
    EXPECT_TRUE(fs::exists(folder + "fw_0100.bin"));

    if (saved.empty())
        unsetenv("XDG_CACHE_HOME");
    else
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}

// The scheme is matched without regard to case; an empty or non-https URL is refused.
TEST(ServiceUrl, MustBeHttps) {
    EXPECT_TRUE(IsSecureServiceUrl("https://updates.example/"));
    EXPECT_TRUE(IsSecureServiceUrl("HTTPS://updates.example"));
    EXPECT_FALSE(IsSecureServiceUrl("http://updates.example/"));
    EXPECT_FALSE(IsSecureServiceUrl(""));
    EXPECT_FALSE(IsSecureServiceUrl("ftp://updates.example/"));
}

// A new folder is created with its parents at mode 0700, and an existing one open to others is
// narrowed to 0700. A symlink or a regular file at the path makes EnsurePrivateFolder return
// false. PrivateDownloadFolder places the application's UpdateData folder under XDG_CACHE_HOME.
TEST(PrivateFolder, IsOursAndClosedToOthers) {
    const fs::path root = fs::temp_directory_path() / ("r88-private-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string fresh = (root / "a" / "b").string() + "/";
    ASSERT_TRUE(EnsurePrivateFolder(fresh));
    struct stat st {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder left open to others is closed.
    const std::string open = (root / "open").string() + "/";
    fs::create_directory(open);
    chmod(open.c_str(), 0777);
    ASSERT_TRUE(EnsurePrivateFolder(open));
    ASSERT_EQ(stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted where the folder should be is never followed.
    fs::create_directory_symlink(root / "a", root / "link");
    EXPECT_FALSE(EnsurePrivateFolder((root / "link").string() + "/"));
    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(EnsurePrivateFolder((root / "file").string() + "/"));

    setenv("XDG_CACHE_HOME", root.c_str(), 1);
    EXPECT_EQ(PrivateDownloadFolder(), root.string() + "/VANTIRO  R88 Gaming Keyboard/UpdateData/");
    unsetenv("XDG_CACHE_HOME");
    fs::remove_all(root);
}

}  // namespace
}  // namespace r88
