#pragma once

#include "charting/dateformat.h"
#include "charting/qlbtypes.h"
#include "platform/events.h"

#include <QObject>
#include <QString>

// The published face of a TDateFormat. A label made alone holds its own value
// (all zero); a scale's label edits the date format inside the scale's style,
// so the scale has one copy of it.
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
    // Edits `storage`, which must outlive the label (a member of the parent).
    TDTLabel(TDateFormat& storage, QObject* parent);

    TTimeFormat TimeFormat() const { return value_->TimeFormat; }
    QChar DateSeparator() const { return value_->DateSeparator; }
    QChar TimeSeparator() const { return value_->TimeSeparator; }
    TYearLength YearLength() const { return value_->YearLength; }
    bool MonthName() const { return value_->MonthName; }
    TDateOrder DateOrder() const { return value_->DateOrder; }
    TDateForTime DateForTime() const { return value_->DateForTime; }

    // TimeFormat and DateOrder always notify; the others only on a real change.
    void SetTimeFormat(TTimeFormat value);
    void SetDateSeparator(QChar value);
    void SetTimeSeparator(QChar value);
    void SetYearLength(TYearLength value);
    void SetMonthName(bool value);
    void SetDateOrder(TDateOrder value);
    void SetDateForTime(TDateForTime value);

    // Sets TDateFormat::ScaleDefaults() and notifies once.
    void SetScaleDefaults();

    // Takes over the seven settings of another TDTLabel and notifies once;
    // any other class raises EConvertError.
    void Assign(const QObject* source);

    const TDateFormat& Value() const { return *value_; }
    QString DatePattern() const { return value_->DatePattern(); }

    TNotifyEvent OnChange;

private:
    void Changed();
    template <class T> void StoreIfDifferent(T TDateFormat::*field, const T& value);

    TDateFormat own_;
    TDateFormat* value_;
};
