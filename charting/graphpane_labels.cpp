/*
 * Draws the shown text labels into the data-area canvas, each a caption of one or more lines with
 * an optional background, underline, box or shadow. TextLabelAnchor serves both drawing, in device
 * pixels, and DragTextLabel's hit test, in layout pixels, keeping world coordinates only on the
 * axes a label is attached to.
 */
#include "charting/graphpane.h"
#include "charting/pixelclamp.h"

#include <QStringList>
#include <algorithm>

bool TCustomGraphPane::TextLabelShown(const TTextLabel& label) const
{
    return label.Mode() != tlOff && label.Visible() && LayerVisible(label.Layer());
}

bool TCustomGraphPane::AnyTextLabelShown() const
{
    for (int index = 1; index <= TextLabelCount; ++index)
        if (TextLabelShown(*TextLabel(index)))
            return true;
    return false;
}

void TCustomGraphPane::DrawTextLabels(TCanvas& canvas)
{
    // Drawn from the last label to the first, so where labels overlap, label 1 ends up on top.
    for (int index = TextLabelCount; index >= 1; --index) {
        const TTextLabel& label = *TextLabel(index);
        if (TextLabelShown(label))
            DrawTextLabel(canvas, label);
    }
}

// Where a label stands: world coordinates on its attached axes, pixels of the
// layout on the others. Far-off positions are held where pixel arithmetic
// cannot overflow.
TPoint TCustomGraphPane::TextLabelAnchor(const TTextLabel& label, bool device) const
{
    const TPoint world = device ? WorldToDevice(label.Layer(), label.PosX(), label.PosY())
                                : WorldToPixel(label.Layer(), label.PosX(), label.PosY());
    auto pixel = [&](double position) {
        // An unattached coordinate is a layout pixel: rounded and held within ±ChartPixelLimit,
        // then scaled by Px when device pixels are asked for.
        const int p = std::clamp(RoundPixel(position), -ChartPixelLimit, ChartPixelLimit);
        return device ? Px(p) : p;
    };
    const TTxtLblAttachMode attach = label.AttachToData();
    return Clamped({attach == tlamXOnly || attach == tlamBoth ? world.X : pixel(label.PosX()),
                    attach == tlamYOnly || attach == tlamBoth ? world.Y : pixel(label.PosY())});
}

// In device pixels; the box's margins and the shadow's offset are the layout's.
void TCustomGraphPane::DrawTextLabel(TCanvas& canvas, const TTextLabel& label)
{
    const TPoint anchor = TextLabelAnchor(label, true);
    // The canvas covers only the data area, so the anchor is made relative to its corner.
    int px = anchor.X - Px(marginLeft_);
    int py = anchor.Y - Px(marginTop_);

    canvas.Font() = label.Font();
    canvas.Pen() = TPen{label.ColorBorder(), 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{label.ColorBkg(), label.Transparent() ? bsClear : bsSolid};
    const QStringList lines = label.Caption().split(QLatin1Char('\n'));
    const int n = int(lines.size());
    int w = 0;
    for (const QString& line : lines)
        w = std::max(w, canvas.TextWidth(line));
    if (w == 0)
        w = canvas.TextWidth(label.Caption());
    const int h = canvas.TextHeight(label.Caption());

    // py becomes the bottom of the text block: vaTop moves it down one line and vaCenter half a
    // line, whatever the number of lines, so a one-line label's top or middle sits at the anchor.
    if (label.VerticalAlignment() == vaTop)
        py += h;
    else if (label.VerticalAlignment() == vaCenter)
        py += h / 2;
    px = AlignedLeft(px, w, label.Alignment());

    const int across = Px(4), down = Px(2);
    const TRect box{px - across, py - n * h - down, px + w + across, py + down};
    // Paints a solid rectangle in one colour, then restores the label's border pen and background
    // brush for the Rectangle calls that follow.
    auto fillBox = [&](TColor color, TRect rect) {
        canvas.Pen().Color = color;
        canvas.Brush() = TBrush{color, bsSolid};
        canvas.Rectangle(rect);
        canvas.Pen().Color = label.ColorBorder();
        canvas.Brush() = TBrush{label.ColorBkg(), label.Transparent() ? bsClear : bsSolid};
    };
    switch (label.Mode()) {
    case tlsimple:
    case tlUnderline:
        if (!label.Transparent())
            fillBox(label.ColorBkg(), box);
        if (label.Mode() == tlUnderline) {
            canvas.MoveTo(px, py);
            canvas.LineTo(px + w, py);
        }
        break;
    case tlBox: canvas.Rectangle(box); break;
    case tlShadow: {
        // Held where the box's arithmetic cannot overflow.
        const int dx = Px(std::clamp(label.ShadowDx(), -ChartPixelLimit, ChartPixelLimit));
        const int dy = Px(std::clamp(label.ShadowDy(), -ChartPixelLimit, ChartPixelLimit));
        // The shadow, the box moved by the clamped offsets, goes first so the box is drawn over
        // it.
        fillBox(label.ColorShadow(), {box.Left + dx, box.Top + dy, box.Right + dx, box.Bottom + dy});
        canvas.Rectangle(box);
        break;
    }
    default: break;
    }
    // Line k starts at py - h·(n - k): three lines of height 10 with py 100 start at 70, 80 and
    // 90.
    for (int k = 0; k < n; ++k) {
        // Each line is aligned within the widest: shifted by none, all or half of the room left.
        const int room = w - canvas.TextWidth(lines[k]);
        canvas.TextOut(px + room - AlignedLeft(room, room, label.Alignment()), py - h * (n - k), lines[k]);
    }
}
