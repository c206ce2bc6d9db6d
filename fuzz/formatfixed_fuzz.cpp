// Any width, number of decimals and value, the value's bits taken as they come.
#include "charting/formatfixed.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 16)
        return 0;
    int32_t width = 0, decimals = 0;
    double value = 0;
    std::memcpy(&width, data, 4);
    std::memcpy(&decimals, data + 4, 4);
    std::memcpy(&value, data + 8, 8);
    const QString text = FormatFixed(width, decimals, value);
    // No width asked for makes the text longer than the number needs and the width.
    if (text.size() > 400 + std::max(width, 0))
        __builtin_trap();
    return 0;
}
