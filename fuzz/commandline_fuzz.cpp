// Any bytes as a command line: NUL bytes separate the arguments.
#include "app/commandline.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> arguments = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const TCommandLine command = ParseCommandLine(arguments);
    // Whatever the input, the result is a mode with values in their ranges.
    if (command.Action != TCommandLine::Error
        && (command.Width < 1 || command.Width > 200 || command.Tab < 1 || command.Tab > 2
            || !(command.Scale >= MinPictureScale && command.Scale <= MaxPictureScale)))
        __builtin_trap();
    // An error message echoes arguments, quoted: nothing in it may steer a terminal.
    for (const QChar c : command.Message)
        if (!c.isPrint() && !c.isHighSurrogate() && !c.isLowSurrogate())
            __builtin_trap();
    return 0;
}
