#include "charting/displaylist.h"

#include <algorithm>

TDisplayList::TDisplayList() : store_(std::make_shared<Store>()) {}

void TDisplayList::Clear()
{
    // The slots stay for the next batch of appends, which is usually as long;
    // the capacity the chart reports starts again from 0.
    store_->Count = 0;
    store_->Capacity = 0;
    store_->DashesFollowSight = false;
}

void TDisplayList::Detach()
{
    store_ = std::make_shared<Store>(*store_);
}

void TDisplayList::Store::AddSlots(size_t count)
{
    Slots.resize(std::max(count, 2 * Slots.size()));
}
