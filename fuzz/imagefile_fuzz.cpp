// Any bytes as the picture of a background image or an HTML panel image.
#include "platform/imagefile.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Qt's image plugins are found through an application object.
    static int argc = 1;
    static char name[] = "fuzz_imagefile";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
    DecodeImage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
