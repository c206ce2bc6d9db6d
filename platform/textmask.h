#pragma once

#include <QtCore/qstring.h>
#include <cstdint>
#include <vector>

class QFont;

// The pixels of a text in a font, rasterised once (without antialiasing) and
// kept, so that drawing or measuring the same text again costs neither shaping
// nor rasterising. Axis labels repeat on every paint of a chart.
struct TTextMask {
    struct Run {
        int16_t X, Y, Length; // from the top-left corner of the text box
    };
    int Advance = 0;
    std::vector<Run> Runs;
};

// `fontKey` identifies the font (QFont::key()); the cache forgets everything
// when it has grown large.
const TTextMask& TextMaskFor(const QFont& font, const QString& fontKey, const QString& text);
