/*
 * Each setter writes into the shared TAxisStyle and then raises OnChange through Changed, which
 * does nothing when no handler is set. The date format is a child TDTLabel that edits
 * style_.DateFormat, and its own change is forwarded as ours. The range setters keep the ends at
 * least minRange_ apart. The horizontal and vertical subclasses turn their location into a ruler
 * type.
 */
#include "charting/axisdescription.h"

#include <algorithm>
#include <cmath>

DIdivaProps::DIdivaProps(QObject* parent) : QObject(parent), dateFormat_(new TDTLabel(style_.DateFormat, this))
{
    style_.CaptionPosX = 0;
    style_.CaptionPosY = 0;
    style_.RangeHigh = 1;
    style_.Visible = false;
    // Forwarding the label's change lets an assigned date format notify through OnChange like any
    // other setter.
    dateFormat_->OnChange = [this](QObject*) { Changed(); };
}

void DIdivaProps::Changed()
{
    if (OnChange)
        OnChange(this);
}

void DIdivaProps::SetMinTicks(int value) { StoreStyle(&TAxisStyle::MinTicks, value, false); }
void DIdivaProps::SetVisible(bool value) { StoreStyle(&TAxisStyle::Visible, value, false); }

void DIdivaProps::SetScalePos(int value)
{
    scalePos_ = value;
    Changed();
}

void DIdivaProps::SetDateFormat(const TDTLabel* value)
{
    if (value && value != dateFormat_)
        dateFormat_->Assign(value); // its OnChange raises ours
}

void DIdivaProps::SetLogarithmic(bool value)
{
    // Switching off, and any value while loading_, is taken as given. Otherwise LogarithmicAllowed
    // checks the current style. A refusal still raises Changed.
    if (!value || loading_ || LogarithmicAllowed(style_))
        style_.Logarithmic = value;
    Changed();
}

void DIdivaProps::SetLabelType(TFigType value)
{
    ApplyLabelType(style_, value);
    Changed();
}

void DIdivaProps::SetMinRange(double value)
{
    // Widths at or below 1e-100 are dropped without a notification.
    if (value <= 1e-100)
        return;
    minRange_ = value;
    // Example: a range of 2 to 2.5 with value 1 has centre 2.25 and becomes 1.75 to 2.75.
    if (std::fabs(style_.RangeHigh - style_.RangeLow) < value) {
        const double centre = (style_.RangeLow + style_.RangeHigh) / 2;
        style_.RangeLow = centre - value / 2;
        style_.RangeHigh = centre + value / 2;
        Changed();
    }
}

// A range narrower than MinRange puts the other end MinRange away, on the side
// it belongs (`side` +1 above a new low end, -1 below a new high end).
void DIdivaProps::SetRangeEnd(double TAxisStyle::*end, double TAxisStyle::*otherEnd, double value, double side)
{
    // Example: high 10, minRange_ 1, SetRangeLow(9.5) gives low 9.5 and high 10.5. This branch
    // skips the logarithmic check.
    if (std::fabs(style_.*otherEnd - value) < minRange_) {
        style_.*end = value;
        style_.*otherEnd = value + side * minRange_;
    } else if (!(style_.Logarithmic && value < MinLogarithmicValue)) {
        style_.*end = value;
    }
    Changed();
}

void DIdivaProps::SetRangeLow(double value) { SetRangeEnd(&TAxisStyle::RangeLow, &TAxisStyle::RangeHigh, value, 1); }
void DIdivaProps::SetRangeHigh(double value) { SetRangeEnd(&TAxisStyle::RangeHigh, &TAxisStyle::RangeLow, value, -1); }

void DIdivaProps::StoreRange(double low, double high)
{
    // No Changed here, unlike every setter.
    style_.RangeLow = low;
    style_.RangeHigh = high;
}

DIdivaPropsHoriz::DIdivaPropsHoriz(QObject* parent) : DIdivaProps(parent)
{
    SetScaleType(sctXT);
}

void DIdivaPropsHoriz::SetScaleLocation(DIdivaLocationHoriz value)
{
    location_ = value;
    SetScaleType(value == slTop ? sctXB : sctXT);
    Changed();
}

DIdivaPropsVert::DIdivaPropsVert(QObject* parent) : DIdivaProps(parent)
{
    SetScaleType(sctYR);
}

void DIdivaPropsVert::SetScaleLocation(DIdivaLocationVert value)
{
    location_ = value;
    SetScaleType(value == slLeft ? sctYR : sctYL);
    Changed();
}
