#pragma once

#include <QtCore/qhash.h>
#include <QtCore/qstring.h>
#include <cstdint>
#include <memory>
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

// The masks of one font's texts. A store forgets its texts when it has grown
// large; a mask it returns stays valid until it is next asked. It holds no
// font of its own (stores outlive the application at exit): the caller passes
// the font the store was made for.
class TFontTextMasks {
public:
    const TTextMask& For(const QFont& font, const QString& text);

private:
    QHash<QString, TTextMask> masks_;
};

// The store of the font that `fontKey` (QFont::key()) identifies, shared by
// everyone drawing with that font. A canvas keeps it with its font, so that
// finding a text's mask hashes the text alone.
std::shared_ptr<TFontTextMasks> TextMasksOf(const QString& fontKey);
