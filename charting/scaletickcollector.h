#pragma once

#include "charting/scaleticks.h"

// Gathers the ticks of one layout, counting labelled ticks for user texts and
// stopping every tick loop at MaxScaleTicks.
class TScaleCollector {
public:
    explicit TScaleCollector(TScaleLayout& layout) : layout_(layout) {}

    void Add(const TScaleTick& tick) { layout_.Ticks.push_back(tick); }
    bool Full() const { return layout_.Ticks.size() >= size_t(MaxScaleTicks); }
    // 1 for the first labelled tick of the layout, then 2, 3 ...
    int NextLabelNumber() { return ++labelCount_; }

private:
    TScaleLayout& layout_;
    int labelCount_ = 0;
};
