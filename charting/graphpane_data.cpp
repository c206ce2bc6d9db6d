#include "charting/graphpane.h"

#include "platform/dialogs.h"

#include <algorithm>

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
