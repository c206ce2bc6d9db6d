/*
 * Times a single repaint of two display widgets at the sizes and settings they have in the
 * simulation window: the calculated-area display and the slice-width label.
 */
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"

#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// One repaint of the calculated-area display of the simulation window.
void BM_AreaDisplayRepaint(benchmark::State& state)
{
    QWidget window;
    // Owned by window, which deletes it when the benchmark returns; the window itself is never
    // shown.
    auto* display = new TDotMatrix(&window);
    display->resize(169, 49);
    display->SetAutoCenter(true);
    display->SetText("7325.5");
    for (auto _ : state)
        display->Paint();
}
BENCHMARK(BM_AreaDisplayRepaint)->Unit(benchmark::kMicrosecond);

// One repaint of the slice-width label.
void BM_SliceWidthLabelRepaint(benchmark::State& state)
{
    QWidget window;
    auto* label = new TNumPanel(&window);
    label->resize(145, 24);
    label->SetDisplayType(dtInt);
    label->SetLeftText("Slice Width");
    label->SetLeftSpace(92);
    label->SetLabelWidth(50);
    label->SetValue(50);
    for (auto _ : state)
        label->Paint();
}
BENCHMARK(BM_SliceWidthLabelRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
