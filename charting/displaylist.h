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

    int Count() const { return int(store_->Count); }
    int Capacity() const { return store_->Capacity; }
    const TGraphItem& operator[](int index) const { return store_->Slots[size_t(index)]; }
    const TGraphItem* begin() const { return store_->Slots.data(); }
    const TGraphItem* end() const { return store_->Slots.data() + store_->Count; }

    // Grows the capacity by allocSize items when it is full, then appends.
    // Inline: a dense curve appends an item per point.
    void Append(const TGraphItem& item, int allocSize)
    {
        Store& store = *store_;
        if (store.Count >= size_t(store.Capacity))
            store.Capacity += allocSize;
        store.DashesFollowSight |= DashesFollowSight(item);
        if (store.Count == store.Slots.size()) [[unlikely]] {
            // The item may be one of the slots, which then move.
            const TGraphItem copy = item;
            store.AddSlots(store.Count + 1);
            store.Slots[store.Count++] = copy;
            return;
        }
        store.Slots[store.Count++] = item;
    }
    // Appends `count` items like `style`, the i-th at the point pointOf(i) (an
    // x, y pair, asked for once for each, in order): the items and capacity of
    // as many Appends. The list's end is not stored and read back for every
    // item, which would make each append wait for the last. The items are
    // counted first, so that whatever pointOf appends goes after them; each is
    // written where the slots stand after its point, even if they moved (the
    // style is a copy: it may have been one of them).
    template <class PointOf>
    void AppendPoints(const TGraphItem style, int count, int allocSize, PointOf&& pointOf)
    {
        if (count <= 0)
            return;
        // Held, in case pointOf makes this list share another's store.
        const std::shared_ptr<Store> held = store_;
        Store& store = *held;
        const size_t first = store.Count, total = first + size_t(count);
        if (total > size_t(store.Capacity))
            store.Capacity += (int(total) - store.Capacity + allocSize - 1) / allocSize * allocSize;
        store.DashesFollowSight |= DashesFollowSight(style);
        store.MakeRoom(total);
        store.Count = total;
        for (size_t i = 0; i < size_t(count); ++i) {
            const auto [x, y] = pointOf(int(i));
            store.Slots[first + i] = AtPoint(style, x, y);
        }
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
    // The items are the first Count slots. The slots after them stay when the
    // list is cleared and are written over by the next appends, so that a redraw
    // of as many items as the last constructs and allocates nothing.
    struct Store {
        void MakeRoom(size_t count)
        {
            if (count > Slots.size()) [[unlikely]]
                AddSlots(count);
        }
        // At least up to `count`, and at least twice as many, so that a long
        // run of appends does not copy the list again every allocSize items.
        void AddSlots(size_t count);
        std::vector<TGraphItem> Slots;
        size_t Count = 0;
        int Capacity = 0;
        bool DashesFollowSight = false;
    };
    // Field by field: a copy of `style` with the point set afterwards was built
    // on the stack and read back in wide loads that waited for its narrow stores.
    static TGraphItem AtPoint(const TGraphItem& style, double x, double y)
    {
        return {.X1 = x,
                .Y1 = y,
                .X2 = style.X2,
                .Y2 = style.Y2,
                .Color = style.Color,
                .FillColor = style.FillColor,
                .PenStyle = style.PenStyle,
                .LineWidth = style.LineWidth,
                .ItemClass = style.ItemClass,
                .ItemKind = style.ItemKind,
                .Layer = style.Layer,
                .NoFill = style.NoFill};
    }

    std::shared_ptr<Store> store_;
};
