// Benchmarks of the application's own widgets and window, in process on the
// offscreen platform, with the skin of the source tree.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/layout_tags.h"
#include "ui/skin_resources.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!r88::ui::CSkinResources::Instance().Load(QStringLiteral(R88_SOURCE_DIR "/skin/"))) return 1;
    r88::RegisterControlClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
