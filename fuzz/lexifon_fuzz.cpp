// Any bytes as a dictionary file: loading, and look-ups of the keys it holds.
#include "hostlink/lexifon2000.h"

#include <QBuffer>
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    TLexifon2000 translator(QStringLiteral("Quadrilo"));
    translator.LoadFromStream(buffer);
    for (qsizetype i = 0; i < std::min<qsizetype>(translator.Keys.size(), 8); ++i)
        translator.Translate(translator.Keys[i], {QStringLiteral("<%2%>"), QStringLiteral("x")});
    translator.Translate(QStringLiteral("missing"));
    return 0;
}
