#pragma once

#include "charting/axisstyle.h"
#include "charting/qlbtypes.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// What a scale shows, computed apart from any drawing: the ticks in drawing
// order with their values, kinds and label texts, or the lines of a message
// that replaces them (calendar scales with an impossible range).
struct TScaleTick {
    double Value = 0;
    bool Major = false;    // the long tick; short otherwise
    bool Labelled = false; // gets Label (which may be empty)
    bool Recorded = true;  // enters the ruler's TickList
    QString Label;
    QString DateLine;      // the extra date line of the calendar's time modes
};

inline TScaleTick MakeTick(double value, bool major, bool labelled, bool recorded = true, QString label = {})
{
    TScaleTick tick;
    tick.Value = value;
    tick.Major = major;
    tick.Labelled = labelled;
    tick.Recorded = recorded;
    tick.Label = std::move(label);
    return tick;
}

struct TScaleLayout {
    std::vector<TScaleTick> Ticks;
    QStringList Message;
    // The first 50 recorded values, which the chart's grid follows.
    std::vector<double> TickList() const;
};

// An axis style as the engine lays it out: along a horizontal or a vertical base line.
struct TScaleSettings : TAxisStyle {
    bool Horizontal = true;
};

// No range may produce more ticks than this; every tick loop stops there, and
// no loop runs more steps than this per pass.
constexpr int MaxScaleTicks = 2000;
constexpr int MaxTickListSize = 50;

// The ticks of a scale: calendar for ftDateTime, elapsed time for ftTime unless
// it declines, else logarithmic or linear numbers. A range with an end that is
// not finite has no ticks.
TScaleLayout LayoutScale(const TScaleSettings& scale);

// The calendar part (ftDateTime), for LayoutScale.
TScaleLayout LayoutCalendarScale(const TScaleSettings& scale);
