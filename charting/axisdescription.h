#pragma once

#include "charting/axisstyleproperties.h"
#include "charting/dtlabel.h"
#include "charting/qlbtypes.h"
#include "platform/events.h"
#include "platform/graphicstypes.h"

#include <QObject>
#include <QString>

// One axis of a chart layer: its world range and how its ruler draws it, held as
// one TAxisStyle that the chart hands to the ruler whole. Every setter ends by
// raising OnChange (the chart's axis-changed handler), except a MinRange that
// leaves the range alone; the chart does nothing when no value has changed.
class DIdivaProps : public QObject, public TAxisStyleProperties<DIdivaProps> {
    Q_OBJECT
    QLB_AXIS_CAPTION_PROPERTIES
    Q_PROPERTY(TColor ColorScale READ ColorScale WRITE SetColorScale)
    Q_PROPERTY(TDTLabel* DateFormat READ DateFormat WRITE SetDateFormat)
    Q_PROPERTY(int DecPlaces READ DecPlaces WRITE SetDecPlaces)
    Q_PROPERTY(TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool Logarithmic READ Logarithmic WRITE SetLogarithmic)
    Q_PROPERTY(Qlb::TFigType LabelType READ LabelType WRITE SetLabelType)
    Q_PROPERTY(int MinTicks READ MinTicks WRITE SetMinTicks)
    Q_PROPERTY(double MinRange READ MinRange WRITE SetMinRange)
    Q_PROPERTY(double RangeLow READ RangeLow WRITE SetRangeLow)
    Q_PROPERTY(double RangeHigh READ RangeHigh WRITE SetRangeHigh)
    Q_PROPERTY(bool ShortTicks READ ShortTicks WRITE SetShortTicks)
    Q_PROPERTY(QString ScaleInscript READ ScaleInscript WRITE SetScaleInscript)
    Q_PROPERTY(int ScalePos READ ScalePos WRITE SetScalePos)
    Q_PROPERTY(QString UserTickText READ UserTickText WRITE SetUserTickText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    explicit DIdivaProps(QObject* parent = nullptr);

    TDTLabel* DateFormat() const { return dateFormat_; }
    double MinRange() const { return minRange_; }
    int ScalePos() const { return scalePos_; }

    // Copies the settings; the description keeps its own object.
    void SetDateFormat(const TDTLabel* value);
    // Once loaded, a range that has no logarithm (an end below 1e-100) or
    // calendar labels keep it linear; the refusal is silent, like every clamp.
    void SetLogarithmic(bool value);
    // ftDateTime also switches Logarithmic off; ftTime sets DecPlaces to 4.
    void SetLabelType(TFigType value);
    void SetMinTicks(int value);
    // Ignored at or below 1e-100; a narrower range is re-centred to this width.
    void SetMinRange(double value);
    // A range narrower than MinRange moves the other end; on a logarithmic axis
    // a value below 1e-100 is ignored.
    void SetRangeLow(double value);
    void SetRangeHigh(double value);
    void SetScalePos(int value);
    void SetVisible(bool value);

    // The ruler type: at which edge of its ruler the base line lies.
    DIdivaType ScaleType() const { return scaleType_; }
    void SetScaleType(DIdivaType value) { scaleType_ = value; }

    // Stores both ends as they are, without the setters' checks or a notification
    // (the chart's range setting does the checking itself).
    void StoreRange(double low, double high);

    bool Loading() const { return loading_; }
    void SetLoading(bool loading) { loading_ = loading; }

    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    friend class TAxisStyleProperties<DIdivaProps>;
    // Every setter notifies, changed or not; the chart does nothing for a no-op.
    template <class T> void StoreStyle(T TAxisStyle::*field, const T& value, bool /*onlyIfChanged*/)
    {
        style_.*field = value;
        Changed();
    }
    void SetRangeEnd(double TAxisStyle::*end, double TAxisStyle::*otherEnd, double value, double side);

    TDTLabel* dateFormat_; // edits style_.DateFormat
    double minRange_ = 1e-10;
    int scalePos_ = 0;
    DIdivaType scaleType_ = sctXT;
    bool loading_ = true;
};

// The x axis of a layer: at the bottom or the top of the data area.
class DIdivaPropsHoriz : public DIdivaProps {
    Q_OBJECT
    Q_PROPERTY(Qlb::DIdivaLocationHoriz ScaleLocation READ ScaleLocation WRITE SetScaleLocation)

public:
    explicit DIdivaPropsHoriz(QObject* parent = nullptr);
    DIdivaLocationHoriz ScaleLocation() const { return location_; }
    // slTop draws with a ruler of type sctXB, slBottom with sctXT.
    void SetScaleLocation(DIdivaLocationHoriz value);

private:
    DIdivaLocationHoriz location_ = slBottom;
};

// The y axis of a layer: at the left or the right of the data area.
class DIdivaPropsVert : public DIdivaProps {
    Q_OBJECT
    Q_PROPERTY(Qlb::DIdivaLocationVert ScaleLocation READ ScaleLocation WRITE SetScaleLocation)

public:
    explicit DIdivaPropsVert(QObject* parent = nullptr);
    DIdivaLocationVert ScaleLocation() const { return location_; }
    // slLeft draws with a ruler of type sctYR, slRight with sctYL.
    void SetScaleLocation(DIdivaLocationVert value);

private:
    DIdivaLocationVert location_ = slLeft;
};
