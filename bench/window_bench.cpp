#include "app/aboutbox.h"
#include "app/mainfrm.h"

#include <QRadioButton>
#include <QGroupBox>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

// The main window on the offscreen platform, shown once so that it has drawn.
struct Window {
    TFrmAbout about;
    TForm1 form{&about};
    explicit Window(int function)
    {
        form.Preset(function, 50);
        form.show();
    }
};

// A scrollbar change to `width` (the sum, both paints, display and label repaint,
// crosshair move); the pause covers the step away from it.
void BM_ScrollbarChangeTo(benchmark::State& state)
{
    Window window(4);
    const int width = int(state.range(0));
    const int away = width == 200 ? 199 : width + 1;
    for (auto _ : state) {
        state.PauseTiming();
        window.form.SBarSliceWidth->setValue(away);
        state.ResumeTiming();
        window.form.SBarSliceWidth->setValue(width);
    }
}
BENCHMARK(BM_ScrollbarChangeTo)->Arg(1)->Arg(7)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// A function change: both charts and the error curve.
void BM_FunctionChange(benchmark::State& state)
{
    Window window(1);
    const QList<QRadioButton*> items = window.form.RGFunc->findChildren<QRadioButton*>();
    int next = 0;
    for (auto _ : state) {
        items[next]->click();
        next = (next + 1) % 5;
    }
}
BENCHMARK(BM_FunctionChange)->Unit(benchmark::kMicrosecond);

} // namespace
