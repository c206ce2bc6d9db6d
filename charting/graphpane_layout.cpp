#include "charting/graphpane.h"

#include <array>

namespace {

struct AxisPlacement {
    bool Visible = false;
    uint8_t Location = 0; // DIdivaLocationHoriz or DIdivaLocationVert
    int ScalePos = 0;
    int CaptionX = 10, CaptionY = 100;
    TAlignment Alignment = taCenter;
    DIdivaUnitAnchor Anchor = uaSclCenter;
};

struct LayoutSpec {
    int Left, Right, Top, Bottom;
    int CaptionX, CaptionY;
    TAlignment CaptionAlignment;
    TCaptionAnchorHoriz AnchorHoriz;
    std::array<AxisPlacement, 4> X, Y;
};

// Visible axes and their captions.
AxisPlacement XAxis(int scalePos = 0, DIdivaLocationHoriz location = slBottom)
{
    return {true, location, scalePos, 0, 22, taCenter, uaSclCenter};
}

AxisPlacement YAxis(int scalePos = 0, DIdivaLocationVert location = slLeft, int captionY = -23)
{
    const TAlignment alignment = location == slRight ? taLeftJustify : taRightJustify;
    return {true, location, scalePos, 0, captionY, alignment, uaSclTopLft};
}

AxisPlacement SecondRowXAxis(int scalePos, DIdivaLocationHoriz location, int captionY)
{
    return {true, location, scalePos, -20, captionY, taRightJustify, uaSclTopLft};
}

constexpr AxisPlacement HiddenX{false, slBottom, 0, 10, 100, taCenter, uaSclCenter};
constexpr AxisPlacement HiddenY{false, slLeft, 0, 10, 100, taRightJustify, uaSclTopLft};

LayoutSpec Layout(TrcLayout layout)
{
    LayoutSpec spec{50, 20, 24, 40, 0, -16, taRightJustify, cahChartRight, {XAxis(), HiddenX, HiddenX, HiddenX},
                    {YAxis(), HiddenY, HiddenY, HiddenY}};
    switch (layout) {
    case rcl_X1Bottom_Y1Left:
        spec.Top = 20;
        spec.Y[0] = {true, slLeft, 0, 0, -16, taLeftJustify, uaSclTopLft};
        break;
    case rcl_X1Bottom_Y4Left:
        spec.Left += 50;
        spec.Y[3] = YAxis(150);
        [[fallthrough]];
    case rcl_X1Bottom_Y3Left:
        spec.Left += 50;
        spec.Y[2] = YAxis(100);
        [[fallthrough]];
    case rcl_X1Bottom_Y2Left:
        spec.Left += 50;
        spec.Y[1] = YAxis(50);
        break;
    case rcl_X1Bottom_Y2Both:
        spec.Right = 50;
        spec.CaptionY = -20;
        spec.CaptionAlignment = taCenter;
        spec.AnchorHoriz = cahChartCenter;
        spec.Y[1] = YAxis(0, slRight);
        break;
    case rcl_X2Bottom_Y2Left:
        spec.Left = 100;
        spec.Bottom = 70;
        spec.X[0] = SecondRowXAxis(0, slBottom, 7);
        spec.X[1] = SecondRowXAxis(30, slBottom, 7);
        spec.Y[1] = YAxis(50);
        break;
    case rcl_X2Both_Y2Both:
        spec.Right = 50;
        spec.Top = 48;
        spec.CaptionY = -46;
        spec.CaptionAlignment = taCenter;
        spec.AnchorHoriz = cahChartCenter;
        spec.X[0] = SecondRowXAxis(0, slBottom, 7);
        spec.X[1] = SecondRowXAxis(0, slTop, -24);
        spec.Y[0] = YAxis(0, slLeft, -40);
        spec.Y[1] = YAxis(0, slRight, -40);
        spec.Y[2].CaptionX = spec.Y[3].CaptionX = 0;
        spec.Y[2].CaptionY = spec.Y[3].CaptionY = -23;
        break;
    }
    return spec;
}

void Place(DIdivaProps& scale, const AxisPlacement& placement)
{
    scale.SetCaptionPosX(placement.CaptionX);
    scale.SetCaptionPosY(placement.CaptionY);
    scale.SetCaptionAlignment(placement.Alignment);
    scale.SetCaptionAnchor(placement.Anchor);
    scale.SetScalePos(placement.ScalePos);
    scale.SetVisible(placement.Visible);
}

} // namespace

void TCustomGraphPane::SetStandardLayout(TrcLayout value)
{
    const bool previous = suppressed_;
    suppressed_ = true;
    standardLayout_ = value;
    const LayoutSpec spec = Layout(value);
    marginLeft_ = spec.Left;
    marginRight_ = spec.Right;
    marginTop_ = spec.Top;
    marginBottom_ = spec.Bottom;
    captionPosX_ = spec.CaptionX;
    captionPosY_ = spec.CaptionY;
    captionAlignment_ = spec.CaptionAlignment;
    captionAnchorHoriz_ = spec.AnchorHoriz;
    captionAnchorVert_ = cavChartTop;
    ResizeDataBitmap();
    for (int n = 1; n <= 4; ++n) {
        ScaleX(n)->SetScaleLocation(DIdivaLocationHoriz(spec.X[size_t(n - 1)].Location));
        Place(*ScaleX(n), spec.X[size_t(n - 1)]);
        ScaleY(n)->SetScaleLocation(DIdivaLocationVert(spec.Y[size_t(n - 1)].Location));
        Place(*ScaleY(n), spec.Y[size_t(n - 1)]);
    }
    for (int n = 5; n <= LayerCount; ++n) {
        ScaleX(n)->SetVisible(false);
        ScaleY(n)->SetVisible(false);
    }
    CopyScalesToRulers();
    CalcScaleFactors();
    RestorePaintSuppression(previous);
}
