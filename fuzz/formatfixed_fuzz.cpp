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
    // Widths are bounded, so no input makes a text longer than a number and its padding.
    if (text.size() > 1000)
        __builtin_trap();
    return 0;
}
