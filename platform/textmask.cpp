#include "platform/textmask.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

namespace {

constexpr qsizetype MaxCachedTexts = 4096;

TTextMask Rasterise(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    TTextMask mask;
    mask.Advance = metrics.horizontalAdvance(text);
    // A margin of one line height on every side catches glyphs that overhang their box.
    const int pad = metrics.height();
    QImage image(mask.Advance + 2 * pad, metrics.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pad, pad + metrics.ascent(), text);
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(row[x]) < 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) >= 128)
                ++x;
            mask.Runs.push_back({int16_t(start - pad), int16_t(y - pad), int16_t(x - start)});
        }
    }
    return mask;
}

} // namespace

const TTextMask& TextMaskFor(const QFont& font, const QString& fontKey, const QString& text)
{
    static QHash<QString, TTextMask> cache;
    const QString key = fontKey + QChar(0x1F) + text;
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() >= MaxCachedTexts)
        cache.clear();
    return *cache.insert(key, Rasterise(font, text));
}
