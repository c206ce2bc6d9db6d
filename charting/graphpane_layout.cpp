/*
 * Turns a standard layout choice into margins, a caption position and a placement for each of the
 * first four X and Y scales. Layout builds a plan from a base that each case alters, Place copies
 * one placement onto a scale, and SetStandardLayout applies the plan, hides every scale above
 * four, then rebuilds rulers, scale factors and the frame before painting.
 */
#include "charting/graphpane.h"

#include <array>

namespace {

struct AxisPlacement {
    bool Visible = false;
    // Holds either location enum, so one struct serves both axes; SetStandardLayout casts it back
    // for each axis.
    uint8_t Location = 0; // DIdivaLocationHoriz or DIdivaLocationVert
    int ScalePos = 0;
    int CaptionX = 10, CaptionY = 100;
    TAlignment Alignment = taCenter;
    DIdivaUnitAnchor Anchor = uaSclCenter;
};

struct LayoutPlan {
    int Left, Right, Top, Bottom;
    int CaptionX, CaptionY;
    TAlignment CaptionAlignment;
    TCaptionAnchorHoriz AnchorHoriz;
    // Index 0 is scale 1; margins and caption offsets are in layout pixels.
    std::array<AxisPlacement, 4> X, Y;
};

// Visible axes and their captions.
AxisPlacement XAxis(int scalePos = 0, DIdivaLocationHoriz location = slBottom)
{
    return {true, location, scalePos, 0, 22, taCenter, uaSclCenter};
}

AxisPlacement YAxis(int scalePos = 0, DIdivaLocationVert location = slLeft, int captionY = -23)
{
    // A right-hand Y axis gets a left-justified caption, a left-hand one a right-justified
    // caption.
    const TAlignment alignment = location == slRight ? taLeftJustify : taRightJustify;
    return {true, location, scalePos, 0, captionY, alignment, uaSclTopLft};
}

AxisPlacement SecondRowXAxis(int scalePos, DIdivaLocationHoriz location, int captionY)
{
    return {true, location, scalePos, -20, captionY, taRightJustify, uaSclTopLft};
}

constexpr AxisPlacement HiddenX{false, slBottom, 0, 10, 100, taCenter, uaSclCenter};
constexpr AxisPlacement HiddenY{false, slLeft, 0, 10, 100, taRightJustify, uaSclTopLft};

LayoutPlan Layout(TrcLayout layout)
{
    // The base: margins left 50, right 20, top 24, bottom 40, one X axis at the bottom and one Y
    // axis at the left; each case changes only what differs.
    LayoutPlan plan{50, 20, 24, 40, 0, -16, taRightJustify, cahChartRight, {XAxis(), HiddenX, HiddenX, HiddenX},
                    {YAxis(), HiddenY, HiddenY, HiddenY}};
    switch (layout) {
    case rcl_X1Bottom_Y1Left:
        plan.Top = 20;
        plan.Y[0] = {true, slLeft, 0, 0, -16, taLeftJustify, uaSclTopLft};
        break;
    // The cases fall through, each adding 50 to the left margin and one more Y axis 50 further
    // out: four Y axes give a left margin of 200 with scale positions 0, 50, 100 and 150.
    case rcl_X1Bottom_Y4Left:
        plan.Left += 50;
        plan.Y[3] = YAxis(150);
        [[fallthrough]];
    case rcl_X1Bottom_Y3Left:
        plan.Left += 50;
        plan.Y[2] = YAxis(100);
        [[fallthrough]];
    case rcl_X1Bottom_Y2Left:
        plan.Left += 50;
        plan.Y[1] = YAxis(50);
        break;
    case rcl_X1Bottom_Y2Both:
        plan.Right = 50;
        plan.CaptionY = -20;
        plan.CaptionAlignment = taCenter;
        plan.AnchorHoriz = cahChartCenter;
        plan.Y[1] = YAxis(0, slRight);
        break;
    case rcl_X2Bottom_Y2Left:
        plan.Left = 100;
        // Room for two rows of X axes, at scale positions 0 and 30.
        plan.Bottom = 70;
        plan.X[0] = SecondRowXAxis(0, slBottom, 7);
        plan.X[1] = SecondRowXAxis(30, slBottom, 7);
        plan.Y[1] = YAxis(50);
        break;
    case rcl_X2Both_Y2Both:
        plan.Right = 50;
        plan.Top = 48;
        plan.CaptionY = -46;
        plan.CaptionAlignment = taCenter;
        plan.AnchorHoriz = cahChartCenter;
        plan.X[0] = SecondRowXAxis(0, slBottom, 7);
        plan.X[1] = SecondRowXAxis(0, slTop, -24);
        plan.Y[0] = YAxis(0, slLeft, -40);
        plan.Y[1] = YAxis(0, slRight, -40);
        // Scales 3 and 4 stay hidden but get these caption positions.
        plan.Y[2].CaptionX = plan.Y[3].CaptionX = 0;
        plan.Y[2].CaptionY = plan.Y[3].CaptionY = -23;
        break;
    }
    return plan;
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
    const TPaintHold hold(*this);
    standardLayout_ = value;
    const LayoutPlan plan = Layout(value);
    marginLeft_ = plan.Left;
    marginRight_ = plan.Right;
    marginTop_ = plan.Top;
    marginBottom_ = plan.Bottom;
    captionPosX_ = plan.CaptionX;
    captionPosY_ = plan.CaptionY;
    captionAlignment_ = plan.CaptionAlignment;
    captionAnchorHoriz_ = plan.AnchorHoriz;
    captionAnchorVert_ = cavChartTop;
    // The data area's size follows from the margins just set.
    ResizeDataBitmap();
    // Location goes first, then the rest of the placement, visibility last.
    for (int n = 1; n <= 4; ++n) {
        ScaleX(n)->SetScaleLocation(DIdivaLocationHoriz(plan.X[size_t(n - 1)].Location));
        Place(*ScaleX(n), plan.X[size_t(n - 1)]);
        ScaleY(n)->SetScaleLocation(DIdivaLocationVert(plan.Y[size_t(n - 1)].Location));
        Place(*ScaleY(n), plan.Y[size_t(n - 1)]);
    }
    for (int n = 5; n <= LayerCount; ++n) {
        ScaleX(n)->SetVisible(false);
        ScaleY(n)->SetVisible(false);
    }
    CopyScalesToRulers();
    CalcScaleFactors();
    // Makes the next paint redraw the frame, caption and rulers rather than only the data area.
    frameStale_ = true;
    Paint();
}
