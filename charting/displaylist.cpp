#include "charting/displaylist.h"

#include <algorithm>
#include <cstddef>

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
    // The items alone: the slots after them are the memory of longer lists before.
    const Store& shared = *store_;
    auto own = std::make_shared<Store>();
    own->Slots.assign(shared.Slots.begin(), shared.Slots.begin() + std::ptrdiff_t(shared.Count));
    own->Count = shared.Count;
    own->Capacity = shared.Capacity;
    own->DashesFollowSight = shared.DashesFollowSight;
    store_ = std::move(own);
}

void TDisplayList::Store::AddSlots(size_t count)
{
    Slots.resize(std::max(count, 2 * Slots.size()));
}
