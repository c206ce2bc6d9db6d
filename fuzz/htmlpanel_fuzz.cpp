// Any bytes as the explanation text of a dictionary: the HTML panel reads,
// lays out and draws it. Run with -timeout and -rss_limit_mb (scripts/fuzz.sh),
// a slow layout or a memory blow-up is a finding like a crash.
#include "html/htmlviewer.h"
#include "platform/win1252.h"

#include <QApplication>
#include <QPixmap>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_htmlpanel";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)application;
    // The main window's panel, at its size.
    static THTMLViewer* viewer = [] {
        auto* panel = new THTMLViewer;
        panel->setGeometry(120, 1, 608, 71);
        return panel;
    }();
    viewer->LoadFromString(Win1252ToString(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    viewer->grab();
    return 0;
}
