/*
 * Drives QueryUpdate and CWebClient against a local loopback server to pin down the update query:
 * the form body it posts, its headers, how the reported version is compared with the target's own,
 * and which answers count as no information. Each case builds a fresh server whose handler returns
 * a fixed Reply, runs one query, then checks both the returned UpdateInfo and the requests the
 * server recorded. In these cases status 1 marks a newer version, 7 a version that is not newer,
 * and 10 an answer that could not be used or never came. The fixture calls ClearProxyEnvironment
 * before every test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/update/loopback_server.h"
#include "update/update_query.h"
#include "update/web_request.h"

namespace r88 {
namespace {

using test::CLoopbackServer;
using test::HttpResponse;
using test::Reply;

// Copies the first row of the target table and sets its current version; the tests use it as a
// firmware target, whose versions are read and shown in hexadecimal.
UpdateTarget Firmware(int version) {
    UpdateTarget t = UpdateTargetTable().front();
    t.currentVersion = version;
    return t;
}

// The last row is the application itself, with model code ALL; its version is decimal, so
// Application(103) stands for 1.0.3.
UpdateTarget Application(int version) {
    UpdateTarget t = UpdateTargetTable().back();
    t.currentVersion = version;
    return t;
}

class UpdateClientTest : public ::testing::Test {
protected:
    void SetUp() override { test::ClearProxyEnvironment(); }
};

// AppVersionNumber drops the dots and reads the rest as decimal: "1.0.3" gives 103 and "2.10"
// gives 210, while an empty or non-numeric string gives 0. The table holds kFirmwareTargetCount
// firmware rows plus one application row whose current version comes from R88_VERSION.
TEST(AppVersion, DotsAreDroppedAndTheRestIsDecimal) {
    EXPECT_EQ(AppVersionNumber("1.0.3"), 103);
    EXPECT_EQ(AppVersionNumber("2.10"), 210);
    EXPECT_EQ(AppVersionNumber(""), 0);
    EXPECT_EQ(AppVersionNumber("beta"), 0);
    EXPECT_EQ(UpdateTargetTable().size(), kFirmwareTargetCount + 1);
    EXPECT_EQ(UpdateTargetTable().back().modelCode, "ALL");
    EXPECT_EQ(UpdateTargetTable().back().label, "VANTIRO  R88 Gaming Keyboard :");
    EXPECT_EQ(UpdateTargetTable().back().currentVersion, AppVersionNumber(R88_VERSION));
}

TEST_F(UpdateClientTest, QueryComparesVersionsAndSendsTheFormBody) {
    // bodyEnd is what follows the app key in the posted form; current and fresh are the texts the
    // query reports for the target's version and for the server's.
    struct Case {
        const char* what;
        UpdateTarget target;
        const char* response;
        const char* bodyEnd;
        int status;
        const char* current;
        const char* fresh;
    };
    // Firmware versions go out in hexadecimal without leading zeros (0x0103 as version=103) and
    // are shown as V plus four hex digits; application versions stay decimal. For firmware, 0105
    // read as hex is 0x105, above 0x103, so status 1; 01AC beats 0x1ab the same way. The string
    // 1a9 read as decimal stops at the a and gives 1, below 103, so status 7, while a JSON number
    // 104 is taken as it is and beats 103. The new version text is V plus the raw string for
    // firmware, but version_name for the application.
    const Case cases[] = {
        {"application newer", Application(103),
         R"({"version":"104","version_name":"1.0.4","path":"https://h/x.deb","name":"n","device_id":5})",
         "&version=103", 1, "V103", "1.0.4"},
        {"firmware newer, hexadecimal", Firmware(0x0103), R"({"version":"0105","version_name":"fw"})",
         "&version=103", 1, "V0103", "V0105"},
        {"firmware equal", Firmware(0x0105), R"({"version":"0105"})", "&version=105", 7, "V0105", "V0105"},
        {"firmware a-f digits", Firmware(0x01ab), R"({"version":"01AC"})", "&version=1ab", 1, "V01ab",
         "V01AC"},
        {"application equal", Application(104), R"({"version":"104","version_name":"1.0.4"})", "&version=104",
         7, "V104", "1.0.4"},
        {"version not a number", Firmware(0x0103), R"({"version":"new"})", "&version=103", 7, "V0103",
         "Vnew"},
        // Reading stops at the first character that is not a digit of the row's base.
        {"a leading blank", Application(103), R"({"version":" -5","version_name":"x"})", "&version=103", 7,
         "V103", "x"},
        {"a leading tab", Firmware(0x0103), "{\"version\":\"\\t-1\"}", "&version=103", 7, "V0103", "V\t-1"},
        {"a C prefix on firmware", Firmware(0x0103), R"({"version":"0x0108"})", "&version=103", 7, "V0103",
         "V0x0108"},
        {"decimal stops at a hex digit", Application(103), R"({"version":"1a9","version_name":"y"})",
         "&version=103", 7, "V103", "y"},
        {"a number, not a string", Application(103), R"({"version":104,"version_name":"z"})", "&version=103",
         1, "V103", "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler captures the current case by reference; the server lives only inside this
        // iteration, so c outlives every call.
        CLoopbackServer server([&](const test::ReceivedRequest&) { return Reply{HttpResponse(c.response)}; });
        CWebClient client;
        const UpdateInfo info = QueryUpdate(c.target, server.BaseUrl(), client);
        EXPECT_EQ(info.status, c.status);
        EXPECT_EQ(info.currentVersionText, c.current);
        EXPECT_EQ(info.newVersionText, c.fresh);

        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const test::ReceivedRequest& r = requests[0];
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.target, "/api/updates");
        // The form body goes out with its terminating zero and content-length counts it: for key K
        // and version 103 the body is app_key=K&version=103 followed by one zero byte.
        const std::string expected = "app_key=" + c.target.appKey + c.bodyEnd + std::string(1, '\0');
        EXPECT_EQ(r.body, expected);  // with its terminating zero
        EXPECT_EQ(r.headers.at("content-length"), std::to_string(expected.size()));
        EXPECT_EQ(r.headers.at("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(r.headers.at("accept"), "application/prs.Kestra.v1+json");
        EXPECT_EQ(r.headers.at("user-agent"), "WinHTTP Client/1.0");
        // No Expect header is sent, so the body is never held back for a 100-continue exchange.
        EXPECT_EQ(r.headers.count("expect"), 0u);
    }
}

// Download path, name, version name and device id are copied from the answer unchanged, non-ASCII
// text included.
TEST_F(UpdateClientTest, ResponseFieldsAreTakenAsTheyCome) {
    CLoopbackServer server([](const test::ReceivedRequest&) {
        return Reply{HttpResponse(
            R"({"version":"104","version_name":"版本 1.0.4","path":"https://h/p/x.deb","name":"r88","device_id":42})")};
    });
    CWebClient client;
    const UpdateInfo info = QueryUpdate(Application(103), server.BaseUrl(), client);
    EXPECT_EQ(info.downloadPath, "https://h/p/x.deb");
    EXPECT_EQ(info.name, "r88");
    EXPECT_EQ(info.versionName, "版本 1.0.4");
    EXPECT_EQ(info.deviceId, 42);
}

TEST_F(UpdateClientTest, EachTargetAsksForItself) {
    CLoopbackServer server([](const test::ReceivedRequest&) { return Reply{HttpResponse("{}")}; });
    CWebClient client;
    std::vector<UpdateTarget> targets = UpdateTargetTable();
    for (UpdateTarget& t : targets) {
        t.currentVersion = 0x103;  // the same number everywhere: only the key tells them apart
        QueryUpdate(t, server.BaseUrl(), client);
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), targets.size());
    // Every pair of bodies must differ; with the version fixed, this shows that each row sends its
    // own app key.
    for (std::size_t a = 0; a < requests.size(); ++a)
        for (std::size_t b = a + 1; b < requests.size(); ++b)
            EXPECT_NE(requests[a].body, requests[b].body) << targets[a].label << " / " << targets[b].label;
}

// A firmware row accepts an answer whose app_key is its own or absent; an app_key naming any other
// row, the application's included, gives status 10 and no download path.
TEST_F(UpdateClientTest, ARowRefusesAnAnswerForAnotherTarget) {
    const std::vector<UpdateTarget> table = UpdateTargetTable();
    const UpdateTarget headset = Firmware(0x0103);
    const std::string appKey = table.back().appKey;
    struct Case {
        const char* what;
        std::string answer;
        int status;
    };
    const Case cases[] = {
        {"the application's answer",
         R"({"app_key":")" + appKey + R"(","version":"0105","path":"https://h/r88_1.0.5.deb"})", 10},
        {"another device's answer", R"({"app_key":")" + table[1].appKey + R"(","version":"0105"})", 10},
        {"its own answer", R"({"app_key":")" + headset.appKey + R"(","version":"0105"})", 1},
        {"an answer that names no target", R"({"version":"0105"})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server([&](const test::ReceivedRequest&) { return Reply{HttpResponse(c.answer)}; });
        CWebClient client;
        const UpdateInfo info = QueryUpdate(headset, server.BaseUrl(), client);
        EXPECT_EQ(info.status, c.status);
        if (c.status == 10) {
            EXPECT_EQ(info.downloadPath, "");
        }
    }
}

// WebRequest rejects a bad method before connecting: an empty one sets error 3, one other than GET
// or POST sets 87, both return -1, and no request reaches the server. The method is matched
// without regard to case and sent in upper case; on success the return is the body length, 2 for
// ok, and the buffer holds the body.
TEST_F(UpdateClientTest, OnlyGetAndPostAreSent) {
    CLoopbackServer server([](const test::ReceivedRequest&) { return Reply{HttpResponse("ok")}; });
    CWebClient client;
    std::vector<char> buffer(64);
    EXPECT_EQ(client.WebRequest("", server.BaseUrl(), nullptr, 0, buffer, false), -1);
    EXPECT_EQ(client.LastError(), 3);
    EXPECT_EQ(client.WebRequest("PUT", server.BaseUrl(), nullptr, 0, buffer, false), -1);
    EXPECT_EQ(client.LastError(), 87);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(client.WebRequest("get", server.BaseUrl(), nullptr, 0, buffer, false), 2);
    EXPECT_STREQ(buffer.data(), "ok");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
}

TEST_F(UpdateClientTest, WhatIsNotAnswerIsNoInformation) {
    // 27 is the length of the JSON around the padding, so fits fills the response buffer exactly
    // up to the byte kept for its terminating zero, and one byte more already overflows it.
    const std::string fits =
        R"({"version":"0105","pad":")" + std::string(kUpdateResponseBufferSize - 1 - 27, 'x') + R"("})";
    ASSERT_EQ(fits.size(), kUpdateResponseBufferSize - 1);
    struct Case {
        const char* what;
        std::string body;
        int status;
        int error;
    };
    // Anything but a JSON object with well-typed fields gives status 10 and leaves name and path
    // empty; only a body too large for the buffer also sets kResponseTooLarge, while the others
    // leave the last error at kNone.
    const Case cases[] = {
        {"an error page", "<html>502 Bad Gateway</html>", 10, web_error::kNone},
        {"JSON that is no object", "[1,2,3]", 10, web_error::kNone},
        {"an empty body", "", 10, web_error::kNone},
        {"200 KB", std::string(200 * 1024, ' ') + R"({"version":"0105"})", 10, web_error::kResponseTooLarge},
        {"the buffer less its zero", fits, 1, web_error::kNone},
        {"one byte more", fits + " ", 10, web_error::kResponseTooLarge},
        {"a version that is a list", R"({"version":["0105"]})", 10, web_error::kNone},
        {"a negative version number", R"({"version":-1})", 10, web_error::kNone},
        {"a path that is a number", R"({"version":"0105","path":5})", 10, web_error::kNone},
        {"a device id that is text", R"({"version":"0105","device_id":"5"})", 10, web_error::kNone},
        {"a name that is an object", R"({"version":"0105","name":{}})", 10, web_error::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server([&](const test::ReceivedRequest&) { return Reply{HttpResponse(c.body)}; });
        CWebClient client;
        const UpdateInfo info = QueryUpdate(Firmware(0x0103), server.BaseUrl(), client);
        EXPECT_EQ(info.status, c.status);
        EXPECT_EQ(client.LastError(), c.error);
        if (c.status == 10) {
            EXPECT_EQ(info.name, "");
            EXPECT_EQ(info.downloadPath, "");
        }
    }
}

// Only status 200 with the whole announced body counts. Redirects are not followed, so the server
// sees exactly one request in every case, and a reply cut short fails even though the JSON inside
// it is complete.
TEST_F(UpdateClientTest, OnlyAWholeTwoHundredAnswerCounts) {
    const std::string newer = R"({"version":"0105","path":"https://h/f.bin"})";
    struct Case {
        const char* what;
        Reply reply;
        int status;
    };
    const Case cases[] = {
        {"200", Reply{HttpResponse(newer)}, 1},
        {"204", Reply{HttpResponse("", 204)}, 10},
        {"302 with JSON", Reply{test::HttpRedirect(302, "/api/other", newer)}, 10},
        {"301 to another host", Reply{test::HttpRedirect(301, "https://localhost:1/api/updates", newer)}, 10},
        {"307", Reply{test::HttpRedirect(307, "/api/updates", newer)}, 10},
        {"404 with JSON", Reply{HttpResponse(newer, 404)}, 10},
        {"500 with JSON", Reply{HttpResponse(newer, 500)}, 10},
        // A body of 1000 bytes announced, the JSON complete but the rest missing.
        {"cut short", Reply{HttpResponse(newer + std::string(1000, ' ')), 0, 150}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server([&](const test::ReceivedRequest&) { return c.reply; });
        CWebClient client;
        const UpdateInfo info = QueryUpdate(Firmware(0x0103), server.BaseUrl(), client);
        EXPECT_EQ(info.status, c.status);
        EXPECT_EQ(server.Requests().size(), 1u);  // nothing followed
    }
}

// The server is destroyed at the end of the inner block, so its port is closed by the time the
// query connects; a failed connection reports kNoLinkServer as the name, and LastSent stays false.
TEST_F(UpdateClientTest, AnUnreachableServiceIsNoLinkServer) {
    int port = 0;
    {
        CLoopbackServer gone([](const test::ReceivedRequest&) { return Reply{}; });
        port = gone.Port();
    }
    CWebClient client;
    const UpdateInfo info =
        QueryUpdate(Firmware(0x0103), "http://127.0.0.1:" + std::to_string(port) + "/", client);
    EXPECT_EQ(info.status, 10);
    EXPECT_EQ(info.name, kNoLinkServer);
    EXPECT_FALSE(client.LastSent());
}

TEST_F(UpdateClientTest, AServerThatNeverAnswersEndsWithTheReceiveTimeOut) {
    CLoopbackServer server([](const test::ReceivedRequest&) {
        Reply r;
        r.neverAnswer = true;
        return r;
    });
    WebClientSettings settings;
    // A 500 ms receive time-out ends the wait: the error is kTimedOut, LastSent is true because
    // the request went out, and the name stays empty, unlike the unreachable case.
    settings.receiveTimeoutMs = 500;
    CWebClient client(settings);
    const auto start = std::chrono::steady_clock::now();
    const UpdateInfo info = QueryUpdate(Firmware(0x0103), server.BaseUrl(), client);
    // Ended by the client's limit, well before the 30 s default; the server never gives up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(client.LastError(), web_error::kTimedOut);
    EXPECT_TRUE(client.LastSent());
    EXPECT_EQ(info.status, 10);
    EXPECT_EQ(info.name, "");
}

TEST_F(UpdateClientTest, HttpsTrustsOnlyTheAuthorityItIsGiven) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("r88-update-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Two authorities are made and the server presents a certificate from ours; only a client
    // whose caFile names ours gets an answer. Another authority, or an empty caFile that the case
    // calls the system store, fails the handshake and reports kNoLinkServer.
    const test::TestAuthority ours = test::MakeTestAuthority(dir.string(), "ours");
    const test::TestAuthority other = test::MakeTestAuthority(dir.string(), "other");
    CLoopbackServer server(
        [](const test::ReceivedRequest&) { return Reply{HttpResponse(R"({"version":"0105"})")}; }, &ours);
    struct Case {
        const char* what;
        std::string caFile;
        bool answered;
    };
    const Case cases[] = {
        {"our authority", ours.caFile, true},
        {"another authority", other.caFile, false},
        {"the system store", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebClientSettings settings;
        settings.caFile = c.caFile;
        CWebClient client(settings);
        const UpdateInfo info = QueryUpdate(Firmware(0x0103), server.BaseUrl(), client);
        EXPECT_EQ(info.status, c.answered ? 1 : 10);
        EXPECT_EQ(info.name, c.answered ? "" : kNoLinkServer);
    }
    EXPECT_EQ(server.Requests().size(), 1u);  // untrusted handshakes never got as far as a request
    std::filesystem::remove_all(dir);
}

TEST_F(UpdateClientTest, ACancelledQueryEndsAtOnce) {
    CLoopbackServer server([](const test::ReceivedRequest&) {
        Reply r;
        r.neverAnswer = true;
        return r;
    });
    CWebClient client;
    // Cancel called before the query makes it end with kCancelled instead of waiting on a server
    // that never answers.
    client.Cancel();
    const UpdateInfo info = QueryUpdate(Firmware(0x0103), server.BaseUrl(), client);
    EXPECT_EQ(info.status, 10);
    EXPECT_EQ(client.LastError(), web_error::kCancelled);
}

}  // namespace
}  // namespace r88
