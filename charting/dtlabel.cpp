/*
 * Implements TDTLabel's setters over a TDateFormat reached through value_, which points either at
 * the label's own member or at storage passed in, and each write ends by firing OnChange through
 * Changed.
 */
#include "charting/dtlabel.h"

#include "platform/errors.h"

TDTLabel::TDTLabel(QObject* parent) : QObject(parent), value_(&own_) {}

TDTLabel::TDTLabel(TDateFormat& storage, QObject* parent) : QObject(parent), value_(&storage) {}

void TDTLabel::Changed()
{
    if (OnChange)
        OnChange(this);
}

// Compares through the member pointer before writing, so setting a field to its current value
// raises no notification.
template <class T> void TDTLabel::StoreIfDifferent(T TDateFormat::*field, const T& value)
{
    if (value_->*field == value)
        return;
    value_->*field = value;
    Changed();
}

void TDTLabel::SetTimeFormat(TTimeFormat value)
{
    value_->TimeFormat = value;
    Changed();
}

void TDTLabel::SetDateOrder(TDateOrder value)
{
    value_->DateOrder = value;
    Changed();
}

void TDTLabel::SetDateSeparator(QChar value) { StoreIfDifferent(&TDateFormat::DateSeparator, value); }
void TDTLabel::SetTimeSeparator(QChar value) { StoreIfDifferent(&TDateFormat::TimeSeparator, value); }
void TDTLabel::SetYearLength(TYearLength value) { StoreIfDifferent(&TDateFormat::YearLength, value); }
void TDTLabel::SetMonthName(bool value) { StoreIfDifferent(&TDateFormat::MonthName, value); }
void TDTLabel::SetDateForTime(TDateForTime value) { StoreIfDifferent(&TDateFormat::DateForTime, value); }

void TDTLabel::SetScaleDefaults()
{
    *value_ = TDateFormat::ScaleDefaults();
    Changed();
}

void TDTLabel::Assign(const QObject* source)
{
    *value_ = AssignSource<TDTLabel>(source, this)->Value();
    Changed();
}
