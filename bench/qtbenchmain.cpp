#include <QApplication>
#include <benchmark/benchmark.h>

// Benchmarks of controls need a QApplication (fonts, widgets); no display is used.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
