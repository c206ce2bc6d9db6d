/*
 * Maps classic face names to installed Liberation faces and turns a TFont into a QFont, aliased
 * for canvas drawing or with default rendering for controls.
 */
#include "platform/graphicstypes.h"

#include <QFont>
#include <array>
#include <utility>

namespace {

// The classic faces and their metric-compatible stand-ins from fonts-liberation.
constexpr std::array<std::pair<const char*, const char*>, 8> ClassicFaces = {{
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"times new roman", "Liberation Serif"},
    {"default", "Liberation Sans"},
}};

} // namespace

QString MapFaceName(const QString& name)
{
    // Matching ignores case and surrounding spaces, so " Arial " maps to Liberation Sans; an
    // unknown name comes back with its original spelling and spacing.
    const QString key = name.trimmed().toLower();
    for (const auto& [classic, installed] : ClassicFaces)
        if (key == QLatin1String(classic))
            return QLatin1String(installed);
    return name;
}

QFont ToQFont(const TFont& font)
{
    QFont result(MapFaceName(font.Name));
    // A height of zero or below becomes 1 pixel, so the pixel size passed on is always positive.
    result.setPixelSize(font.Height > 0 ? font.Height : 1);
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    result.setStyleStrategy(QFont::NoAntialias);
    result.setHintingPreference(QFont::PreferFullHinting);
    return result;
}

QFont ToControlFont(const QString& face, int height, TFontStyles style)
{
    // The colour plays no part in a QFont and only fills the struct; the default strategy set next
    // undoes ToQFont's no-antialias setting for controls.
    QFont font = ToQFont(TFont{face, height, style, clBlack});
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}
