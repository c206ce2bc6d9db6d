/*
 * Rasterises texts into run-length masks and caches them on two levels: a static table from font
 * key to a shared per-font store, and in each store a table from text to mask. Neither table
 * evicts piece by piece; when full, it is emptied whole before the next insertion. Rasterise draws
 * black, unsmoothed text onto a padded transparent image and scans each row for runs of opaque
 * pixels.
 */
#include "platform/textmask.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

namespace {

// Texts per font store; reaching it empties the store, destroying every mask it returned before.
constexpr qsizetype MaxCachedTexts = 4096;
// Fonts whose stores are kept; beyond that the list starts again (a canvas
// keeps the store of a font it draws with).
constexpr qsizetype MaxCachedFonts = 64;

TTextMask Rasterise(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    TTextMask mask;
    mask.Advance = metrics.horizontalAdvance(text);
    // A margin of one line height on every side catches glyphs that overhang their box.
    const int pad = metrics.height();
    // Example: advance 40 and height 15 give pad 15 and a 70 × 45 image.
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
            // Half coverage is the threshold between set and unset pixels.
            if (qAlpha(row[x]) < 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) >= 128)
                ++x;
            // Shifted back by pad, so coordinates are relative to the text box; overhanging glyphs
            // give negative X or Y.
            mask.Runs.push_back({int16_t(start - pad), int16_t(y - pad), int16_t(x - start)});
        }
    }
    return mask;
}

} // namespace

const TTextMask& TFontTextMasks::For(const QFont& font, const QString& text)
{
    auto found = masks_.constFind(text);
    if (found != masks_.constEnd())
        return *found;
    if (masks_.size() >= MaxCachedTexts)
        masks_.clear();
    return *masks_.insert(text, Rasterise(font, text));
}

std::shared_ptr<TFontTextMasks> TextMasksOf(const QString& fontKey)
{
    static QHash<QString, std::shared_ptr<TFontTextMasks>> stores;
    auto found = stores.constFind(fontKey);
    if (found != stores.constEnd())
        return *found;
    // Emptying drops only the table's pointers: a canvas holding a store keeps it, while later
    // callers get a new one.
    if (stores.size() >= MaxCachedFonts)
        stores.clear();
    return *stores.insert(fontKey, std::make_shared<TFontTextMasks>());
}
