#pragma once

#include "platform/graphicstypes.h"
#include "platform/pixelscale.h"

#include <memory>
#include <span>

class QImage;
class QPainter;
class Raster;
class TBitmap;

// Drawing on a 32-bit image with the conventions of the classic desktop canvas.
// No antialiasing; every rule below is pixel-exact and held by tests:
// - Integer pixels, origin top-left; anything outside the image is clipped.
// - MoveTo/LineTo: the end pixel of a line is not drawn. Polyline draws each
//   segment as LineTo does. A 1-pixel styled pen (dash, dot ...) keeps its
//   pattern running along connected segments until the next MoveTo; with a
//   solid brush the gaps of the pattern are painted in the brush colour.
// - Rectangle and Ellipse take (Left, Top, Right, Bottom) with Right and Bottom
//   exclusive. The pen draws the outline inside that box (a pen of width w
//   covers w pixels inward); the brush fills the rest unless it is clear. With
//   a clear pen the brush fills the whole box. FillRect uses the brush only.
// - The pen's XOR mode applies to lines, outlines and shape fills; drawing the
//   same thing twice in XOR mode restores the picture.
// - TextOut puts the top-left corner of the text box at (x, y); the box is
//   painted in the brush colour first only when the brush is solid.
// A canvas at a pixel scale s (a picture of a control at s times its size)
// takes every coordinate in device pixels, but pen widths, dash patterns and
// font heights as the layout gives them, and draws them s times as large:
// - A pen `w` pixels wide draws round(s * w) device pixels wide (at least 1);
//   its dot begins round(s * o) from the point, where o = -(w - 1) / 2 is where
//   the pen's dot begins at 100 %. The 1-pixel pen's dot is the square of
//   Scale().Dot() pixels whose top-left corner is the point: the device block
//   of one layout pixel that begins there.
// - A line of the 1-pixel pen sets that square at each step of the walk from
//   its start and stops where the squares reach its end point, which they
//   leave out (a line shorter than the square sets one square). At 100 % this
//   is exactly the classic line without its end pixel. Wider pens set their
//   dot at both ends, as at 100 %.
// - Outlines of rectangles and ellipses are the pen's device width inside the
//   box; dash runs are s times as long; fonts are set s times as high.
// - TextWidth and TextHeight measure in device pixels; Pixels and SetPixels
//   are single device pixels, SetDot the 1-pixel pen's square.
class TCanvas {
public:
    explicit TCanvas(QImage* image = nullptr);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetImage(QImage* image);
    // Forgets the faces it has built, which belong to the old scale.
    void SetScale(const TPixelScale& scale);
    const TPixelScale& Scale() const { return scale_; }
    QImage* Image() const { return image_; }
    int Width() const;
    int Height() const;

    TPen& Pen() { return pen_; }
    const TPen& Pen() const { return pen_; }
    TBrush& Brush() { return brush_; }
    const TBrush& Brush() const { return brush_; }
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

    // The device pixels the pen covers across its line, from Low to High
    // around the line's pixel (0 .. 0 for the 1-pixel pen at 100 %).
    struct TPenSpan {
        int Low, High;
    };
    TPenSpan PenSpan() const
    {
        const int low = pen_.Width > 1 ? scale_.Px(-(pen_.Width - 1) / 2) : 0;
        return {low, low + PenWidth() - 1};
    }

    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint position);

    // A printer canvas: markers draw strokes there instead of screen glyphs.
    bool IsPrinter() const { return isPrinter_; }
    void SetIsPrinter(bool printer) { isPrinter_ = printer; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(std::span<const TPoint> points);
    void Polygon(std::span<const TPoint> points);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void FillRect(const TRect& rect);
    // FillRect for many rectangles at once (the dots of a display).
    void FillRects(std::span<const TRect> rects);
    // The closed outline through the corner pixels (left, top) and (right, bottom),
    // both included, with the pen; the pen position stays where it was.
    void OutlineBox(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);

    // Off the image Pixels reads clNone and SetPixels does nothing.
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);
    // The square the 1-pixel pen sets at (x, y): one pixel at 100 %.
    void SetDot(int x, int y, TColor color);

    void TextOut(int x, int y, const QString& text);
    // TextOut with every pixel outside `clip` left alone.
    void TextRect(const TRect& clip, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Takes the image's pixels once for a run of drawing calls: while the hold
    // lives, lines, boxes, polylines and dots do not ask the image for them
    // again (each asking detaches the image and reads its size). Nothing but
    // this canvas may change the image meanwhile; after code that may have
    // copied it (a copy shares the pixels), RetakePixels detaches them again.
    // With an inset, the outermost hold takes the image less `inset` pixels on
    // every side: lines, boxes, polylines and dots are then drawn with (0, 0)
    // at the image's (inset, inset) and clipped to that part.
    class TPixelHold {
    public:
        explicit TPixelHold(TCanvas& canvas, int inset = 0);
        ~TPixelHold();
        TPixelHold(const TPixelHold&) = delete;
        TPixelHold& operator=(const TPixelHold&) = delete;

    private:
        TCanvas& canvas_;
        bool outer_;
    };
    void RetakePixels();

    // Copies the whole bitmap with its top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap& source);
    void Draw(int x, int y, const QImage& source);
    // Scales the image into the destination rectangle (nearest pixel).
    void StretchDraw(const TRect& destination, const QImage& source);
    // Copies (and scales where the sizes differ) a part of another canvas.
    void CopyRect(const TRect& destination, const TCanvas& source, const TRect& sourceRect);

private:
    struct FontCache;
    struct FontCaches;

    void ClosedOutline(std::span<const TPoint> points);
    void FillPolygon(std::span<const TPoint> points);
    // Orders the corners; false when there is no image or the box is empty.
    bool PrepareBox(int& left, int& top, int& right, int& bottom) const;
    void ThinLine(int x0, int y0, int x1, int y1);
    void AxisLine(int x0, int y0, int x1, int y1);
    // The pen's width in device pixels.
    int PenWidth() const { return pen_.Width > 1 ? scale_.LineWidth(pen_.Width) : scale_.Dot(); }
    // The connected segments through `points` with a pen wider than one pixel.
    void WideLine(std::span<const TPoint> points);
    void BeginPainter(QPainter& painter) const;
    const FontCache& CurrentFont() const;
    void DrawText(int x, int y, const QString& text, const TRect* clip);

    void TakePixels(int inset);
    // Whether there is an image with pixels to draw on.
    bool Drawable() const;
    // Pixel access for one drawing call: the held pixels, or the image's.
    Raster PixelAccess();

    struct THeldPixels {
        uint32_t* Bits = nullptr;
        qsizetype Stride = 0;
        int Width = 0, Height = 0;
        int Inset = 0;
    };

    QImage* image_ = nullptr;
    THeldPixels held_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
    int stylePhase_ = 0;
    TPixelScale scale_;
    bool isPrinter_ = false;
    std::unique_ptr<FontCaches> fontCaches_;
};
