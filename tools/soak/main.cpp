// A soak test of the real window: 20,000 random slice-width and function
// changes (or the number given), each checked against the simulation's numbers,
// and the resident memory after the first 1,000 steps compared with the end.
// Exits 1 when a check fails or the memory grew by 1 MB or more.
#include "app/aboutbox.h"
#include "app/funccatalog.h"
#include "app/mainfrm.h"
#include "charting/graphpane.h"
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QGroupBox>
#include <QScrollBar>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

long ResidentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int steps = argc > 1 ? std::max(atoi(argv[1]), 1001) : 20000;
    TFrmAbout about;
    TForm1 form(&about);
    form.show();
    const QList<QRadioButton*> functions = form.RGFunc->findChildren<QRadioButton*>();
    std::mt19937 random(20261212);
    long afterWarmUp = 0;
    int failures = 0;
    for (int step = 1; step <= steps; ++step) {
        if (random() % 4 == 0)
            functions[int(random() % FuncCount)]->click();
        else
            form.SBarSliceWidth->setValue(MinSliceWidth + int(random() % MaxSliceWidth));
        const int function = form.FunctionIndex(), width = form.SBarSliceWidth->value();
        const bool agrees = form.RLArea->Text() == FormatArea(AreaValue(LeftSum(function, width, SumXLow, SumXHigh)))
            && form.RLSoll->Text() == FormatArea(FuncExactArea[size_t(function)])
            && form.NLabSliceWIdth->Value() == width && form.RCErr->CrossHair1()->PosX() == width;
        if (!agrees && ++failures <= 5)
            std::fprintf(stderr, "step %d: function %d, width %d: the window disagrees\n", step, function, width);
        if (step % 100 == 0)
            QApplication::processEvents();
        if (step == 1000)
            afterWarmUp = ResidentKilobytes();
    }
    const long end = ResidentKilobytes();
    std::printf("%d steps, %d disagreements; resident memory after 1000 steps %ld kB, at the end %ld kB, growth %ld kB\n",
                steps, failures, afterWarmUp, end, end - afterWarmUp);
    return failures == 0 && end - afterWarmUp < 1024 ? 0 : 1;
}
