#include "charting/displaylist.h"

TDisplayList::TDisplayList() : store_(std::make_shared<Store>()) {}

void TDisplayList::Clear()
{
    // The memory stays for the next batch of appends, which is usually as long;
    // the capacity the chart reports starts again from 0.
    store_->Items.clear();
    store_->Capacity = 0;
    store_->DashesFollowSight = false;
}

void TDisplayList::Detach()
{
    store_ = std::make_shared<Store>(*store_);
}
