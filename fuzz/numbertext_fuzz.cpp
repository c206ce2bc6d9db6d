// Any display type, precision, flags, value and texts for the numeric label.
#include "widgets/numpaneltext.h"

#include <QByteArrayList>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first 12 bytes hold the fixed fields; shorter inputs are skipped.
    if (size < 12)
        return 0;
    TNumberFormat format;
    format.DisplayType = TDisplay(data[0] % 13);
    // Byte 1 is read as signed, so Precision runs from -128 to 127. Byte 3 is never read.
    format.Precision = int8_t(data[1]);
    format.Comma = data[2] & 1;
    format.ForcePlusSign = data[2] & 2;
    double value = 0;
    std::memcpy(&value, data + 4, 8);
    const QByteArray rest(reinterpret_cast<const char*>(data + 12), qsizetype(size - 12));
    const QList<QByteArray> texts = rest.split('\0');
    // Pieces missing from the NUL-split tail become empty texts.
    format.OverflowIndicator = QString::fromLatin1(texts.value(0));
    format.DTFormat = QString::fromLatin1(texts.value(1));
    NumberText(format, value);
    return 0;
}
