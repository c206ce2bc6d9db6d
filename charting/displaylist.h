#pragma once

#include "platform/color.h"
#include "platform/graphicstypes.h"

#include <cstdint>
#include <memory>
#include <vector>

// One drawing command of a chart in world coordinates, with a copy of the
// chart's drawing state at the time it was appended.
struct TGraphItem {
    enum Kind : uint8_t { Line = 2, DrawTo = 3, Rectangle = 4, MoveTo = 8, Ellipse = 9 };

    double X1 = 0, Y1 = 0;
    double X2 = 0, Y2 = 0; // second end or corner; the half-axes of an ellipse
    TColor Color = clBlack;
    TColor FillColor = clSilver;
    TPenStyle PenStyle = psSolid;
    int32_t LineWidth = 1;
    uint8_t ItemClass = 0;
    Kind ItemKind = MoveTo;
    int32_t Layer = 1;
    bool NoFill = false;
};

// Whether an item's dashes follow the part of its outline in sight (a thin
// dashed ellipse): cut by the edge of what is drawn on, it draws otherwise.
inline bool DashesFollowSight(const TGraphItem& item)
{
    return item.ItemKind == TGraphItem::Ellipse && item.LineWidth <= 1 && item.PenStyle != psSolid
        && item.PenStyle != psClear && item.PenStyle != psInsideFrame;
}

// The items of a chart. Charts that share data hold the same store, so every
// chart of a group sees one list and one item count.
class TDisplayList {
public:
    TDisplayList();

    int Count() const { return int(store_->Items.size()); }
    int Capacity() const { return store_->Capacity; }
    const TGraphItem& operator[](int index) const { return store_->Items[size_t(index)]; }
    const TGraphItem* begin() const { return store_->Items.data(); }
    const TGraphItem* end() const { return store_->Items.data() + store_->Items.size(); }

    // Grows the capacity by allocSize items when it is full, then appends. The
    // memory underneath grows geometrically, so that a long run of appends does
    // not copy the list again every allocSize items.
    // Inline: a dense curve appends an item per point.
    void Append(const TGraphItem& item, int allocSize)
    {
        Store& store = *store_;
        if (int(store.Items.size()) >= store.Capacity)
            store.Capacity += allocSize;
        store.DashesFollowSight |= DashesFollowSight(item);
        store.Items.push_back(item);
    }
    // Whether an item draws otherwise when cut (DashesFollowSight).
    bool AnyDashesFollowSight() const { return store_->DashesFollowSight; }
    // Empties the list: no items, capacity 0.
    void Clear();

    // Makes this list the same list as `other` (not a copy).
    void ShareWith(const TDisplayList& other) { store_ = other.store_; }
    // Gives this list its own copy of the items it holds now.
    void Detach();
    bool SharesWith(const TDisplayList& other) const { return store_ == other.store_; }

private:
    struct Store {
        std::vector<TGraphItem> Items;
        int Capacity = 0;
        bool DashesFollowSight = false;
    };
    std::shared_ptr<Store> store_;
};
