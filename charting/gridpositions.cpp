#include "charting/gridpositions.h"

#include <algorithm>
#include <cmath>

namespace {

// log10 of an exact power of ten can come out a hair below the integer; such a
// position must count as that power, not as 9 of the decade below.
double Exponent(double value)
{
    const double exponent = std::log10(value);
    const double nearest = std::round(exponent);
    return std::fabs(exponent - nearest) < 1e-14 ? nearest : std::floor(exponent);
}

// The next mantissa of a logarithmic sequence: 1, 2, 5 or every digit.
double NextLogPosition(double position, bool oneTwoFive)
{
    const double decade = std::pow(10.0, Exponent(position));
    const double mantissa = std::round(position / decade);
    if (oneTwoFive)
        return decade * (mantissa < 2 ? 2 : mantissa < 5 ? 5 : 10);
    return decade * (mantissa + 1);
}

double FirstLogPosition(double low, double step)
{
    if (step == -1)
        return std::pow(10.0, std::ceil(std::log10(low)));
    const double decade = std::pow(10.0, std::floor(std::log10(low)));
    const double leading = std::round(low / decade);
    if (step == -3)
        return decade * leading;
    return decade * (leading <= 2 ? 2 : leading <= 5 ? 5 : 10);
}

} // namespace

std::vector<double> GridPositions(double low, double high, bool logarithmic, double step,
                                  const std::vector<double>& ticks, int maxCount)
{
    std::vector<double> positions;
    if (low > high)
        std::swap(low, high);
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(step))
        return positions;

    if (step == 0) {
        if (ticks.empty())
            positions.push_back(low);
        for (double tick : ticks) {
            if (tick >= high || int(positions.size()) >= maxCount)
                break;
            positions.push_back(tick);
        }
        return positions;
    }

    const bool logSequence = logarithmic && (step == -1 || step == -2 || step == -3);
    if (logSequence && !(low > 0))
        return positions;
    double position;
    if (logSequence)
        position = FirstLogPosition(low, step);
    else if (step > 0)
        position = std::ceil(low / step) * step;
    else
        position = std::floor(low / -step) * -step;

    while (position < high && int(positions.size()) < maxCount) {
        positions.push_back(position);
        const double next = !logSequence ? position + std::fabs(step)
            : step == -1                 ? position * 10
                                         : NextLogPosition(position, step == -2);
        if (!(next > position))
            break; // a step below the resolution of the values
        position = next;
    }
    return positions;
}
