#pragma once

#include "charting/dateformat.h"
#include "charting/qlbtypes.h"
#include "platform/graphicstypes.h"

#include <QString>

// What an axis shows and how it is labelled, as one value: the settings an axis
// description and a ruler have in common, and what the scale engine lays out.
// The defaults are the standalone ruler's; an axis description changes a few.
struct TAxisStyle {
    QString Caption;
    int CaptionPosX = 4;
    int CaptionPosY = 4;
    TAlignment CaptionAlignment = taCenter;
    DIdivaUnitAnchor CaptionAnchor = uaSclTopLft;
    TColor ColorScale = clBlack;
    TDateFormat DateFormat = TDateFormat::ScaleDefaults();
    int DecPlaces = -2;
    TFont Font;
    TFigType LabelType = ftNum;
    bool Logarithmic = false;
    int MinTicks = 3;
    double RangeLow = 0;
    double RangeHigh = 100;
    bool ShortTicks = true;
    QString ScaleInscript;
    QString UserTickText;
    bool Visible = true;

    bool operator==(const TAxisStyle&) const = default;
};

// Both range ends of a logarithmic axis must be at least this.
constexpr double MinLogarithmicValue = 1e-100;

// Whether Logarithmic may be switched on for a style with these ranges and labels.
inline bool LogarithmicAllowed(const TAxisStyle& style)
{
    return style.RangeLow >= MinLogarithmicValue && style.RangeHigh >= MinLogarithmicValue
        && style.LabelType != ftDateTime;
}

// The label type's side effects: calendar dates cannot be logarithmic, and
// elapsed time starts with four decimals.
inline void ApplyLabelType(TAxisStyle& style, TFigType value)
{
    style.LabelType = value;
    if (value == ftDateTime)
        style.Logarithmic = false;
    else if (value == ftTime)
        style.DecPlaces = 4;
}
