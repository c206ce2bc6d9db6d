#include "charting/graphpane.h"

#include "platform/dialogs.h"

#include <algorithm>

void TCustomGraphPane::Append(TGraphItem::Kind kind, double x1, double y1, double x2, double y2)
{
    // Every chart of a sharing group holds the same list, so the group sees the
    // item at once. Written where it stays: no copy of the whole item.
    TGraphItem& item = items_.AppendNew(allocSize_);
    item.ItemKind = kind;
    item.X1 = x1;
    item.Y1 = y1;
    item.X2 = x2;
    item.Y2 = y2;
    item.Layer = DataLayer;
    item.ItemClass = classDefault_;
    item.Color = dataColor_;
    item.PenStyle = penStyle_;
    item.LineWidth = lineWidth_;
    if (kind == TGraphItem::Rectangle || kind == TGraphItem::Ellipse) {
        item.FillColor = fillColor_;
        item.NoFill = NoFill;
    }
}

void TCustomGraphPane::MoveTo(double X, double Y) { Append(TGraphItem::MoveTo, X, Y, 0, 0); }
void TCustomGraphPane::DrawTo(double X, double Y) { Append(TGraphItem::DrawTo, X, Y, 0, 0); }
void TCustomGraphPane::Line(double X1, double Y1, double X2, double Y2) { Append(TGraphItem::Line, X1, Y1, X2, Y2); }

void TCustomGraphPane::Rectangle(double X1, double Y1, double X2, double Y2)
{
    Append(TGraphItem::Rectangle, X1, Y1, X2, Y2);
}

void TCustomGraphPane::Ellipse(double Xc, double Yc, double Rx, double Ry)
{
    Append(TGraphItem::Ellipse, Xc, Yc, Rx, Ry);
}

void TCustomGraphPane::ClearGraf()
{
    // The data area shows an empty chart to a fast crosshair redraw before the
    // next paint; drawn only if one comes, since a paint draws it anyway.
    backgroundPending_ = true;
    items_.Clear();
}

void TCustomGraphPane::LeaveDataOwner()
{
    if (!usesDataOf_)
        return;
    auto& list = usesDataOf_->sharers_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    usesDataOf_ = nullptr;
}

void TCustomGraphPane::SetUseDataOf(TCustomGraphPane* value)
{
    if (value == this) {
        ShowInformationBox(QStringLiteral("GraphPane: Cannot share data with myself"));
        return;
    }
    if (!sharers_.empty()) {
        ShowInformationBox(QStringLiteral("GraphPane: Cannot use foreign data. Other GraphPanes are using my own data."));
        return;
    }
    if (value == usesDataOf_)
        return;
    if (!value) {
        LeaveDataOwner();
        // Keeps showing what it saw, in a list of its own.
        items_.Detach();
        Redraw();
        return;
    }
    // Sharing is one level deep: every sharer points at the owner of the list.
    // A chart that already shares with this owner counts as one of its sharers
    // here: asking through another sharer of a full group is refused too.
    TCustomGraphPane* owner = value->usesDataOf_ ? value->usesDataOf_ : value;
    if (int(owner->sharers_.size()) >= MaxDataShares) {
        ShowInformationBox(QStringLiteral("GraphPane: Max. number of data shares exceeded"));
        return;
    }
    LeaveDataOwner();
    usesDataOf_ = owner;
    items_.ShareWith(owner->items_);
    owner->sharers_.push_back(this);
    Redraw();
}
