#pragma once

#include "charting/qlbtypes.h"
#include "platform/events.h"

#include <QObject>
#include <QString>

// How a scale writes dates and times. A new object is all zero; the scale that
// owns it sets its own defaults.
class TDTLabel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Qlb::TTimeFormat TimeFormat READ TimeFormat WRITE SetTimeFormat)
    Q_PROPERTY(QChar DateSeparator READ DateSeparator WRITE SetDateSeparator)
    Q_PROPERTY(QChar TimeSeparator READ TimeSeparator WRITE SetTimeSeparator)
    Q_PROPERTY(Qlb::TYearLength YearLength READ YearLength WRITE SetYearLength)
    Q_PROPERTY(bool MonthName READ MonthName WRITE SetMonthName)
    Q_PROPERTY(Qlb::TDateOrder DateOrder READ DateOrder WRITE SetDateOrder)
    Q_PROPERTY(Qlb::TDateForTime DateForTime READ DateForTime WRITE SetDateForTime)

public:
    explicit TDTLabel(QObject* parent = nullptr);

    TTimeFormat TimeFormat() const { return timeFormat_; }
    QChar DateSeparator() const { return dateSeparator_; }
    QChar TimeSeparator() const { return timeSeparator_; }
    TYearLength YearLength() const { return yearLength_; }
    bool MonthName() const { return monthName_; }
    TDateOrder DateOrder() const { return dateOrder_; }
    TDateForTime DateForTime() const { return dateForTime_; }

    // TimeFormat and DateOrder always notify; the others only on a real change.
    void SetTimeFormat(TTimeFormat value);
    void SetDateSeparator(QChar value);
    void SetTimeSeparator(QChar value);
    void SetYearLength(TYearLength value);
    void SetMonthName(bool value);
    void SetDateOrder(TDateOrder value);
    void SetDateForTime(TDateForTime value);

    // The settings every scale starts with: 24-hour time with ":", dates as
    // dd-mmm-yyyy, the date once per day on time scales. Notifies once.
    void SetScaleDefaults();

    // Takes over the seven settings of another TDTLabel and notifies once;
    // any other class raises EConvertError.
    void Assign(const QObject* source);

    // The date pattern for the platform's date formatting, e.g. dd"-"mmm"-"yyyy;
    // the separator is always quoted so that any character may serve.
    QString DatePattern() const;
    // The pieces of the patterns: "mmm" or "mm"; "", "yy" or "yyyy"; the separator in double quotes.
    QString MonthPiece() const;
    QString YearPiece() const;
    QString QuotedSeparator() const;

    TNotifyEvent OnChange;

private:
    void Changed();

    TTimeFormat timeFormat_ = tfHHMMSS;
    QChar dateSeparator_;
    QChar timeSeparator_;
    TYearLength yearLength_ = ylNone;
    bool monthName_ = false;
    TDateOrder dateOrder_ = doMMDDYY;
    TDateForTime dateForTime_ = dtNone;
};
