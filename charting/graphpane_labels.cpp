#include "charting/graphpane.h"
#include "charting/pixelclamp.h"

#include <QStringList>
#include <algorithm>

void TCustomGraphPane::DrawTextLabels(TCanvas& canvas)
{
    for (int index = TextLabelCount; index >= 1; --index) {
        const TTextLabel& label = *TextLabel(index);
        if (label.Mode() == tlOff || !label.Visible() || !LayerVisible(label.Layer()))
            continue;
        DrawTextLabel(canvas, label);
    }
}

// Where a label stands: world coordinates on its attached axes, pixels on the
// others. Far-off positions are held where pixel arithmetic cannot overflow.
TPoint TCustomGraphPane::TextLabelAnchor(const TTextLabel& label) const
{
    const TPoint world = WorldToPixel(label.Layer(), label.PosX(), label.PosY());
    const TTxtLblAttachMode attach = label.AttachToData();
    return Clamped({attach == tlamXOnly || attach == tlamBoth ? world.X : RoundPixel(label.PosX()),
                    attach == tlamYOnly || attach == tlamBoth ? world.Y : RoundPixel(label.PosY())});
}

void TCustomGraphPane::DrawTextLabel(TCanvas& canvas, const TTextLabel& label)
{
    const TPoint anchor = TextLabelAnchor(label);
    int px = anchor.X - marginLeft_;
    int py = anchor.Y - marginTop_;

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

    if (label.VerticalAlignment() == vaTop)
        py += h;
    else if (label.VerticalAlignment() == vaCenter)
        py += h / 2;
    px = AlignedLeft(px, w, label.Alignment());

    const TRect box{px - 4, py - n * h - 2, px + w + 4, py + 2};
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
    case tlShadow:
        fillBox(label.ColorShadow(), {box.Left + label.ShadowDx(), box.Top + label.ShadowDy(),
                                      box.Right + label.ShadowDx(), box.Bottom + label.ShadowDy()});
        canvas.Rectangle(box);
        break;
    default: break;
    }
    for (int k = 0; k < n; ++k) {
        // Each line is aligned within the widest: shifted by none, all or half of the room left.
        const int room = w - canvas.TextWidth(lines[k]);
        canvas.TextOut(px + room - AlignedLeft(room, room, label.Alignment()), py - h * (n - k), lines[k]);
    }
}
