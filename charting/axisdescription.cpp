#include "charting/axisdescription.h"

#include <algorithm>
#include <cmath>

DIdivaProps::DIdivaProps(QObject* parent) : QObject(parent), dateFormat_(new TDTLabel(this))
{
    dateFormat_->SetScaleDefaults();
    dateFormat_->OnChange = [this](QObject*) { Changed(); };
}

void DIdivaProps::Changed()
{
    if (OnChange)
        OnChange(this);
}

template <class T> void DIdivaProps::Store(T& field, const T& value)
{
    field = value;
    Changed();
}

void DIdivaProps::SetCaption(const QString& value) { Store(caption_, value); }
void DIdivaProps::SetCaptionPosX(int value) { Store(captionPosX_, value); }
void DIdivaProps::SetCaptionPosY(int value) { Store(captionPosY_, value); }
void DIdivaProps::SetCaptionAlignment(TAlignment value) { Store(captionAlignment_, value); }
void DIdivaProps::SetCaptionAnchor(DIdivaUnitAnchor value) { Store(captionAnchor_, value); }
void DIdivaProps::SetColorScale(TColor value) { Store(colorScale_, value); }
void DIdivaProps::SetDecPlaces(int value) { Store(decPlaces_, std::clamp(value, -3, 12)); }
void DIdivaProps::SetFont(const TFont& value) { Store(font_, value); }
void DIdivaProps::SetMinTicks(int value) { Store(minTicks_, value); }
void DIdivaProps::SetShortTicks(bool value) { Store(shortTicks_, value); }
void DIdivaProps::SetScaleInscript(const QString& value) { Store(scaleInscript_, value); }
void DIdivaProps::SetScalePos(int value) { Store(scalePos_, value); }
void DIdivaProps::SetUserTickText(const QString& value) { Store(userTickText_, value); }
void DIdivaProps::SetVisible(bool value) { Store(visible_, value); }

void DIdivaProps::SetDateFormat(const TDTLabel* value)
{
    if (value && value != dateFormat_)
        dateFormat_->Assign(value); // its OnChange raises ours
}

void DIdivaProps::SetLogarithmic(bool value)
{
    if (!value || loading_ || (rangeLow_ >= 1e-100 && rangeHigh_ >= 1e-100 && labelType_ != ftDateTime))
        logarithmic_ = value;
    Changed();
}

void DIdivaProps::SetLabelType(TFigType value)
{
    labelType_ = value;
    if (value == ftDateTime)
        logarithmic_ = false;
    else if (value == ftTime)
        decPlaces_ = 4;
    Changed();
}

void DIdivaProps::SetMinRange(double value)
{
    if (value <= 1e-100)
        return;
    minRange_ = value;
    if (std::fabs(rangeHigh_ - rangeLow_) < value) {
        const double centre = (rangeLow_ + rangeHigh_) / 2;
        rangeLow_ = centre - value / 2;
        rangeHigh_ = centre + value / 2;
        Changed();
    }
}

// A range narrower than MinRange puts the other end MinRange away, on the side
// it belongs (`side` +1 above a new low end, -1 below a new high end).
void DIdivaProps::SetRangeEnd(double& end, double& otherEnd, double value, double side)
{
    if (std::fabs(otherEnd - value) < minRange_) {
        end = value;
        otherEnd = value + side * minRange_;
    } else if (!(logarithmic_ && value < 1e-100)) {
        end = value;
    }
    Changed();
}

void DIdivaProps::SetRangeLow(double value) { SetRangeEnd(rangeLow_, rangeHigh_, value, 1); }
void DIdivaProps::SetRangeHigh(double value) { SetRangeEnd(rangeHigh_, rangeLow_, value, -1); }

void DIdivaProps::StoreRange(double low, double high)
{
    rangeLow_ = low;
    rangeHigh_ = high;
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
