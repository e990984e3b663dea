// The settings window's update check while the service takes 10 s to
// answer, and a long download of a confirmed row: how late the window's
// event loop (the main window's too: they share the GUI thread) runs
// meanwhile. A 10 ms timer ticks through the whole check or download; its
// lateness is the latency a user would feel. Goal: under 50 ms at every
// tick, because the network work runs on its own threads. Runs offscreen;
// the service is a loopback HTTPS server made for the run.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/layout_tags.h"
#include "tests/update/loopback_server.h"
#include "ui/find_control.h"
#include "ui/skin_resources.h"
#include "update/qt/set_wnd.h"

namespace r88 {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "update_bench";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt's thread data must outlive it.
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        ui::CSkinResources::Instance().Load(QStringLiteral(R88_SOURCE_DIR "/skin/"));
        RegisterControlClasses();
        return a;
    }();
    return *app;
}

// Ticks every 10 ms until `done` or `limitMs`, recording how late each tick came.
struct LatencyProbe {
    double worstMs = 0;
    double sumMs = 0;
    long ticks = 0;

    void RunUntil(const std::function<bool()>& done, qint64 limitMs) {
        QElapsedTimer clock;
        clock.start();
        qint64 due = 10;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double late = static_cast<double>(clock.elapsed() - due);
            worstMs = std::max(worstMs, late);
            sumMs += late;
            ++ticks;
            due = clock.elapsed() + 10;
        });
        tick.start(10);
        QEventLoop loop;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (done() || clock.elapsed() > limitMs) loop.quit();
        });
        watch.start(20);
        loop.exec();
    }
    void Report(benchmark::State& state) const {
        state.counters["worst_latency_ms"] = worstMs;
        state.counters["mean_latency_ms"] = ticks > 0 ? sumMs / static_cast<double>(ticks) : 0;
        state.counters["ticks"] = static_cast<double>(ticks);
    }
};

void SetUpHome(const QTemporaryDir& home) {
    App();
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(var, (home.path() + "/" + var).toUtf8());
    qputenv("VANTIRO_DATA_DIR", QByteArray(R88_BINARY_DIR "/share/vantiro-r88"));
    test::ClearProxyEnvironment();
}

// A firmware file of range(0) MiB arriving in 16 KiB pieces 5 ms apart,
// downloaded from a settings window that its owner opened modally.
void BM_EventLoopLatencyDuringALongDownload(benchmark::State& state) {
    QTemporaryDir home;
    SetUpHome(home);
    const test::TestAuthority authority = test::MakeTestAuthority(home.path().toStdString(), "bench");
    const std::string file(static_cast<std::size_t>(state.range(0)) * 1024 * 1024, 'f');
    std::string base;
    test::CLoopbackServer server(
        [&](const test::ReceivedRequest& r) {
            if (r.method != "GET")
                return test::Reply{test::HttpResponse(R"({"version":"0110","name":"fw","path":")" + base +
                                                      R"(files/fw_0110.bin"})")};
            test::Reply reply{test::HttpResponse(file, 200, "application/octet-stream")};
            reply.pieceBytes = 16 * 1024;
            reply.pieceDelayMs = 5;
            return reply;
        },
        &authority);
    base = server.BaseUrl();

    LatencyProbe probe;
    for (auto _ : state) {
        QWidget owner;  // stands in for the main window
        owner.resize(800, 600);
        owner.show();
        auto* wnd = new CSetWnd(&owner);
        UpdateServiceConfig service;
        service.baseUrl = base;
        service.client.caFile = authority.caFile;
        service.downloadFolder = home.path().toStdString() + "/downloads/";
        wnd->SetService(service);
        std::vector<UpdateTarget> targets = UpdateTargetTable();
        targets[0].currentVersion = 0x0103;
        targets.back().currentVersion = 0;  // the firmware row only
        wnd->SetTargets(std::move(targets));
        wnd->Build();
        wnd->setWindowModality(Qt::ApplicationModal);
        wnd->show();
        LatencyProbe wait;
        wait.RunUntil([&] { return wnd->WindowStatus() != set_status::kChecking; }, 10000);
        auto* update = ui::FindControl<QAbstractButton>(wnd, QStringLiteral("update_fw_and_ap"));
        auto* ok = ui::FindControl<QAbstractButton>(wnd, QStringLiteral("update_OK_btn"));
        if (wnd->WindowStatus() != set_status::kHaveUpdate || update == nullptr || ok == nullptr) {
            state.SkipWithError("no update was offered");
            break;
        }
        update->click();
        ok->click();
        probe.RunUntil([&] { return !wnd->Downloading(); }, 120000);
        if (wnd->Downloading()) state.SkipWithError("the download did not end");
        else if (wnd->RowInfo(0).status != update_status::kDownloaded) state.SkipWithError("the download failed");
        if (QApplication::activeModalWidget() != nullptr) state.SkipWithError("the owner was locked");
        delete wnd;
    }
    probe.Report(state);
}
BENCHMARK(BM_EventLoopLatencyDuringALongDownload)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_EventLoopLatencyWhileTheServiceIsSlow(benchmark::State& state) {
    App();
    QTemporaryDir home;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(var, (home.path() + "/" + var).toUtf8());
    qputenv("VANTIRO_DATA_DIR", QByteArray(R88_BINARY_DIR "/share/vantiro-r88"));
    test::ClearProxyEnvironment();
    const test::TestAuthority authority = test::MakeTestAuthority(home.path().toStdString(), "bench");
    const int answerMs = static_cast<int>(state.range(0));
    test::CLoopbackServer server(
        [answerMs](const test::ReceivedRequest&) {
            test::Reply r{test::HttpResponse(R"({"version":"0105","name":"fw"})")};
            r.delayMs = answerMs;
            return r;
        },
        &authority);

    LatencyProbe probe;
    for (auto _ : state) {
        CSetWnd wnd;
        UpdateServiceConfig service;
        service.baseUrl = server.BaseUrl();
        service.client.caFile = authority.caFile;
        wnd.SetService(service);
        wnd.SetTargets(UpdateTargetTable());  // the application row only
        wnd.Build();
        wnd.show();
        probe.RunUntil([&] { return wnd.WindowStatus() != set_status::kChecking; }, answerMs + 5000);
        if (wnd.WindowStatus() == set_status::kChecking) state.SkipWithError("the check did not end");
    }
    probe.Report(state);
}
BENCHMARK(BM_EventLoopLatencyWhileTheServiceIsSlow)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace r88
