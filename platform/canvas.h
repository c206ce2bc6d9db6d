#pragma once

#include "platform/graphicstypes.h"

#include <memory>
#include <span>

class QImage;
class QPainter;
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
class TCanvas {
public:
    explicit TCanvas(QImage* image = nullptr);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    void SetImage(QImage* image);
    QImage* Image() const { return image_; }
    int Width() const;
    int Height() const;

    TPen& Pen() { return pen_; }
    const TPen& Pen() const { return pen_; }
    TBrush& Brush() { return brush_; }
    const TBrush& Brush() const { return brush_; }
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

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

    void TextOut(int x, int y, const QString& text);
    // TextOut with every pixel outside `clip` left alone.
    void TextRect(const TRect& clip, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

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
    // The connected segments through `points` with a pen wider than one pixel.
    void WideLine(std::span<const TPoint> points);
    void BeginPainter(QPainter& painter) const;
    const FontCache& CurrentFont() const;
    void DrawText(int x, int y, const QString& text, const TRect* clip);

    QImage* image_ = nullptr;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
    int stylePhase_ = 0;
    bool isPrinter_ = false;
    std::unique_ptr<FontCaches> fontCaches_;
};
