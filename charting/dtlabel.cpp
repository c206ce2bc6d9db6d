#include "charting/dtlabel.h"

#include "platform/errors.h"

TDTLabel::TDTLabel(QObject* parent) : QObject(parent) {}

void TDTLabel::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TDTLabel::SetTimeFormat(TTimeFormat value)
{
    timeFormat_ = value;
    Changed();
}

void TDTLabel::SetDateOrder(TDateOrder value)
{
    dateOrder_ = value;
    Changed();
}

namespace {

template <class T> bool StoreIfDifferent(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TDTLabel::SetDateSeparator(QChar value)
{
    if (StoreIfDifferent(dateSeparator_, value))
        Changed();
}

void TDTLabel::SetTimeSeparator(QChar value)
{
    if (StoreIfDifferent(timeSeparator_, value))
        Changed();
}

void TDTLabel::SetYearLength(TYearLength value)
{
    if (StoreIfDifferent(yearLength_, value))
        Changed();
}

void TDTLabel::SetMonthName(bool value)
{
    if (StoreIfDifferent(monthName_, value))
        Changed();
}

void TDTLabel::SetDateForTime(TDateForTime value)
{
    if (StoreIfDifferent(dateForTime_, value))
        Changed();
}

void TDTLabel::SetScaleDefaults()
{
    timeFormat_ = tfHHMMSS;
    dateSeparator_ = QLatin1Char('-');
    timeSeparator_ = QLatin1Char(':');
    yearLength_ = ylYYYY;
    monthName_ = true;
    dateForTime_ = dtOnePerDay;
    dateOrder_ = doDDMMYY;
    Changed();
}

void TDTLabel::Assign(const QObject* source)
{
    const auto* other = AssignSource<TDTLabel>(source, this);
    timeFormat_ = other->timeFormat_;
    dateSeparator_ = other->dateSeparator_;
    timeSeparator_ = other->timeSeparator_;
    yearLength_ = other->yearLength_;
    monthName_ = other->monthName_;
    dateOrder_ = other->dateOrder_;
    dateForTime_ = other->dateForTime_;
    Changed();
}

QString TDTLabel::MonthPiece() const
{
    return monthName_ ? QStringLiteral("mmm") : QStringLiteral("mm");
}

QString TDTLabel::YearPiece() const
{
    return yearLength_ == ylYY ? QStringLiteral("yy") : yearLength_ == ylYYYY ? QStringLiteral("yyyy") : QString();
}

QString TDTLabel::QuotedSeparator() const
{
    return QLatin1Char('"') + dateSeparator_ + QLatin1Char('"');
}

QString TDTLabel::DatePattern() const
{
    const QString month = MonthPiece(), year = YearPiece(), separator = QuotedSeparator();
    const QString day = QStringLiteral("dd");
    if (year.isEmpty())
        return dateOrder_ == doDDMMYY ? day + separator + month : month + separator + day;
    switch (dateOrder_) {
    case doDDMMYY: return day + separator + month + separator + year;
    case doYYMMDD: return year + separator + month + separator + day;
    default: return month + separator + day + separator + year;
    }
}
