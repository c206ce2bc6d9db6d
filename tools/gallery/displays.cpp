/*
 * Renders dot-matrix and number-panel widgets into images and saves them as PNG files.
 * DotMatrixImage and NumPanelImage each create their widget as a child of a short-lived QWidget,
 * let a lambda configure it, paint it and return a copy of its image. Stacked joins several such
 * images into one sheet. WriteDisplayPictures collects all name–image pairs first, then saves them
 * together at the end and counts the saves that fail.
 */
#include "displays.h"

#include "platform/win1252.h"
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <vector>

namespace {

// The holder owns the display as its Qt child and destroys it on return. That is why the image is
// copied before the function returns.
QImage DotMatrixImage(QSize size, const std::function<void(TDotMatrix&)>& setUp)
{
    QWidget holder;
    auto* display = new TDotMatrix(&holder);
    display->resize(size);
    setUp(*display);
    display->Paint();
    return display->Image().Image().copy();
}

// The two area displays of the simulation window.
void AreaDisplay(TDotMatrix& display, TColor on, TColor off, const char* text)
{
    display.SetAutoCenter(true);
    display.SetColorDotOn(on);
    display.SetColorDotOff(off);
    display.SetText(text);
}

// The sheet is as wide as the widest image, and its height adds each image plus a 4-pixel gap. For
// example, two 56-high rows give 2 × (56 + 4) = 120. The grey fill shows in the gaps and beside
// narrower images.
QImage Stacked(const std::vector<QImage>& images)
{
    int width = 0, height = 0;
    for (const QImage& image : images) {
        width = std::max(width, image.width());
        height += image.height() + 4;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(212, 208, 200));
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage& image : images) {
        painter.drawImage(0, y, image);
        y += image.height() + 4;
    }
    return sheet;
}

// Returns 32 consecutive codes starting at first, each converted through Win1252ToChar. For
// example, first = 224 gives codes 224..255.
QString CharacterRow(int first)
{
    QString text;
    for (int code = first; code < first + 32; ++code)
        text += Win1252ToChar(uint8_t(code));
    return text;
}

QImage NumPanelImage(QSize size, const std::function<void(TNumPanel&)>& setUp)
{
    QWidget holder;
    auto* label = new TNumPanel(&holder);
    label->resize(size);
    setUp(*label);
    label->Paint();
    return label->Image().Image().copy();
}

} // namespace

int WriteDisplayPictures(const QDir& folder)
{
    std::vector<std::pair<QString, QImage>> pictures;
    pictures.emplace_back("dotmatrix-area-calculated",
                          DotMatrixImage({169, 49}, [](TDotMatrix& d) { AreaDisplay(d, clLime, 0x404040, "432.5"); }));
    pictures.emplace_back("dotmatrix-area-exact",
                          DotMatrixImage({170, 49}, [](TDotMatrix& d) { AreaDisplay(d, clYellow, clNavy, "450.0"); }));

    std::vector<QImage> rows;
    // first takes the values 32, 64, …, 224, which gives seven rows that cover codes 32..255 and
    // leave out 0..31.
    for (int first = 32; first < 256; first += 32)
        rows.push_back(DotMatrixImage({1040, 56}, [first](TDotMatrix& d) {
            d.SetDotSize(3);
            d.SetProportional(false);
            d.SetText(CharacterRow(first));
        }));
    pictures.emplace_back("dotmatrix-character-set", Stacked(rows));

    // All three block modes show the same text, so only the mode differs between the files.
    const std::pair<const char*, TRDBlockMode> blocks[] = {{"off", rdbmOff}, {"on", rdbmOn}, {"raster", rdbmRaster}};
    for (const auto& [name, mode] : blocks)
        pictures.emplace_back(QStringLiteral("dotmatrix-block-%1").arg(name), DotMatrixImage({300, 56}, [mode](TDotMatrix& d) {
                                  d.SetCharBlockMode(mode);
                                  d.SetText("Quadrilo 7325.5");
                              }));
    // Every frame picture uses csSystem and the same centred text, so only the frame style differs
    // within the stacked sheet.
    const std::pair<const char*, TFrameStyle> frames[] = {
        {"none", fsNone}, {"simple", fsSimple}, {"lowered", fsLowered},
        {"raised", fsRaised}, {"embossed", fsEmbossed}, {"engraved", fsEngraved}};
    std::vector<QImage> framed;
    for (const auto& frame : frames) {
        const TFrameStyle style = frame.second;
        framed.push_back(DotMatrixImage({200, 56}, [style](TDotMatrix& d) {
            d.SetColorScheme(csSystem);
            d.SetFrameStyle(style);
            d.SetAutoCenter(true);
            d.SetText("12.5");
        }));
    }
    pictures.emplace_back("dotmatrix-frames", Stacked(framed));
    pictures.emplace_back("dotmatrix-rasterised-font", DotMatrixImage({520, 60}, [](TDotMatrix& d) {
                              d.SetFont(TFont{"Liberation Sans", 12, fsBold, clBlack});
                              d.SetDotSize(2);
                              d.SetAutoHeight(true);
                              d.SetText("Sums & Ärger 42");
                          }));
    pictures.emplace_back("numpanel-slice-width", NumPanelImage({145, 24}, [](TNumPanel& n) {
                              n.SetDisplayType(dtInt);
                              n.SetValue(50);
                              n.SetLeftText("LX_Slice Width");
                              n.SetLeftSpace(92);
                              n.SetLabelWidth(50);
                          }));
    // Each of the 13 display types gets its own row with the same caption layout.
    const std::pair<const char*, TDisplay> types[] = {
        {"float", dtFloat}, {"fixp", dtFixP}, {"exp", dtExp}, {"hex", dtHex}, {"zeroint", dtZeroInt},
        {"int", dtInt}, {"datetime", dtDateTime}, {"state", dtState}, {"bin", dtBin}, {"oct", dtOct},
        {"deg", dtDeg}, {"degmin", dtDegMin}, {"degminsec", dtDegMinSec}};
    std::vector<QImage> labels;
    for (const auto& [name, type] : types) {
        const QString caption = QString::fromLatin1(name);
        const TDisplay display = type;
        labels.push_back(NumPanelImage({260, 28}, [caption, display](TNumPanel& n) {
            n.SetLeftText(caption);
            n.SetLeftSpace(80);
            n.SetLabelWidth(110);
            n.SetRightText(QStringLiteral("unit"));
            n.SetDisplayType(display);
            // dtBin gets precision 12 and all other types get 3. dtDateTime shows 38781.5, and all
            // other types show 12.5125.
            n.SetPrecision(display == dtBin ? 12 : 3);
            n.SetValue(display == dtDateTime ? 38781.5 : 12.5125);
        }));
    }
    // This row has a narrower label width, 40 instead of 110, and a larger value, as its caption
    // "overflow" names.
    labels.push_back(NumPanelImage({260, 28}, [](TNumPanel& n) {
        n.SetLeftText(QStringLiteral("overflow"));
        n.SetLeftSpace(80);
        n.SetLabelWidth(40);
        n.SetValue(123456.789);
    }));
    pictures.emplace_back("numpanel-display-types", Stacked(labels));
    // Saving happens only after every image has been built. Each failed save is counted, and the
    // loop goes on with the rest.
    int failures = 0;
    for (const auto& [name, image] : pictures)
        if (!image.save(folder.filePath(name + ".png")))
            ++failures;
    return failures;
}
