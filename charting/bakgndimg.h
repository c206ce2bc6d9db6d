#pragma once

#include "charting/qlbtypes.h"
#include "platform/events.h"

#include <QObject>
#include <QString>

// The chart's backdrop settings: a picture from a file, or a band or box
// marked in world units of layer 1, so that it moves with the data when the
// range changes. Every setter notifies the chart.
class TBakGndImg : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(bool IncludePath READ IncludePath WRITE SetIncludePath)
    Q_PROPERTY(Qlb::TBkgFill FillMode READ FillMode WRITE SetFillMode)
    Q_PROPERTY(Qlb::TBGAreaMode AreaMode READ AreaMode WRITE SetAreaMode)
    Q_PROPERTY(TColor AreaColor READ AreaColor WRITE SetAreaColor)
    Q_PROPERTY(double AreaLeft READ AreaLeft WRITE SetAreaLeft)
    Q_PROPERTY(double AreaRight READ AreaRight WRITE SetAreaRight)
    Q_PROPERTY(double AreaTop READ AreaTop WRITE SetAreaTop)
    Q_PROPERTY(double AreaBottom READ AreaBottom WRITE SetAreaBottom)

public:
    explicit TBakGndImg(QObject* parent = nullptr);

    QString Name() const { return name_; }
    bool IncludePath() const { return includePath_; }
    TBkgFill FillMode() const { return fillMode_; }
    TBGAreaMode AreaMode() const { return areaMode_; }
    TColor AreaColor() const { return areaColor_; }
    double AreaLeft() const { return areaLeft_; }
    double AreaRight() const { return areaRight_; }
    double AreaTop() const { return areaTop_; }
    double AreaBottom() const { return areaBottom_; }

    // Without IncludePath only the file-name part is kept.
    void SetName(const QString& value);
    // Off keeps the stored Name to a file name alone, as SetName does.
    void SetIncludePath(bool value);
    void SetFillMode(TBkgFill value);
    void SetAreaMode(TBGAreaMode value);
    void SetAreaColor(TColor value);
    void SetAreaLeft(double value);
    void SetAreaRight(double value);
    void SetAreaTop(double value);
    void SetAreaBottom(double value);

    // Forgets a file that could not be loaded, without a notification, so that
    // it is not tried again.
    void ClearName() { name_.clear(); }

    TNotifyEvent OnChange;

private:
    template <class T> void Store(T& field, const T& value);

    QString name_;
    bool includePath_ = false;
    TBkgFill fillMode_ = bfStretch;
    TBGAreaMode areaMode_ = bamNone;
    TColor areaColor_ = 0xDDDDDD;
    double areaLeft_ = -1, areaRight_ = 1, areaTop_ = 1, areaBottom_ = -1;
};
