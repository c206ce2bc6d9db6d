#include "app/aboutbox.h"
#include "app/mainfrm.h"
#include "hostlink/demonclient.h"
#include "hostlink/lexifon2000.h"
#include "tests/support/runtimefolder.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <benchmark/benchmark.h>

namespace {

QByteArray ShippedDictionary()
{
    QFile file(QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void LoadBytes(TLexifon2000& translator, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    translator.LoadFromStream(buffer);
}

void BM_LoadShippedDictionary(benchmark::State& state)
{
    const QByteArray bytes = ShippedDictionary();
    TLexifon2000 translator({});
    for (auto _ : state)
        LoadBytes(translator, bytes);
}
BENCHMARK(BM_LoadShippedDictionary)->Unit(benchmark::kMicrosecond);

void BM_LoadFiveThousandEntries(benchmark::State& state)
{
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += "[Caption number " + QByteArray::number(i) + "]=Beschriftung Nummer " + QByteArray::number(i) + "|$$\r\n";
    TLexifon2000 translator({});
    for (auto _ : state)
        LoadBytes(translator, bytes);
}
BENCHMARK(BM_LoadFiveThousandEntries)->Unit(benchmark::kMicrosecond);

// A record of 10 MiB full of escapes or placeholders: loading takes time in
// proportion to the record, not to the record times the number of replacements.
void BM_LoadTenMiBRecord(benchmark::State& state)
{
    const QByteArray pattern = state.range(0) == 0 ? QByteArray("a\\n") : QByteArray("<%APPNAME%>");
    const QByteArray bytes = "[MMExplain]=" + pattern.repeated((10 << 20) / pattern.size()) + "|$$";
    TLexifon2000 translator({});
    for (auto _ : state)
        LoadBytes(translator, bytes);
    state.SetLabel(state.range(0) == 0 ? "escapes" : "placeholders");
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_LoadTenMiBRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A fresh window each time (the pause covers making it), so every caption is translated.
void BM_TranslateMainWindow(benchmark::State& state)
{
    TLexifon2000 translator({});
    LoadBytes(translator, ShippedDictionary());
    TFrmAbout about;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm1>(&about);
        state.ResumeTiming();
        translator.TranslateComponent(form.get());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TranslateMainWindow)->Unit(benchmark::kMicrosecond);

// The link's start-up in the program's configuration (no host): creation with
// its hidden window, the dictionary beside the program, the translation of the
// main window and the single-instance lock.
void BM_LinkStartUp(benchmark::State& state)
{
    TRuntimeFolder runtime;
    QFile::copy(QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl"), runtime.filePath("quadrilo.itl"));
    TFrmAbout about;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm1>(&about);
        state.ResumeTiming();
        auto* link = new TkdbDemonClient(form.get(), {runtime.filePath("quadrilo")});
        link->SetUseTalveraServer(false);
        link->OwnEntity.ExeName = runtime.filePath("quadrilo");
        link->Loaded();
        state.PauseTiming();
        delete link;
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LinkStartUp)->Unit(benchmark::kMicrosecond);

} // namespace
