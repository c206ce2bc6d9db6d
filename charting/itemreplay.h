#pragma once

#include "charting/displaylist.h"
#include "charting/layertransforms.h"
#include "charting/pixelclamp.h"
#include "platform/graphicstypes.h"

#include <array>
#include <functional>
#include <span>

class TCanvas;

// Draws the items of a display list onto the data-area canvas: each item
// through its layer's mapping, shifted so that the data area's top-left corner
// lands on (0, 0), with the pen and brush the item was appended with. Runs of
// draw-to items become polylines; item pixels are clamped to +-30000.
class TItemReplay {
public:
    TItemReplay(const TLayerTransforms& transforms, TPoint dataOrigin) : transforms_(transforms), origin_(dataOrigin) {}

    // The pen colour before the first item, and the width it starts with.
    TColor StartColor = clWhite;
    int StartWidth = 1;
    // Items of a hidden class (0 .. 255) or layer (1 .. 16) are left out.
    const std::array<bool, 256>* ClassVisible = nullptr;
    const std::array<bool, TLayerTransforms::LayerCount>* LayerVisible = nullptr;
    // Told about every polyline drawn.
    std::function<void(std::span<const TPoint>)> OnPolylineDrawn;

    // With `bandRows` above 0 and a taller canvas, the canvas is drawn in bands
    // of about that many rows, each a view of its rows over which the whole list
    // is replayed: the picture is the same, every item drawn where it would be
    // and clipped to the band (OnPolylineDrawn hears of each polyline once).
    // `beforeBand`, if given, draws what lies beneath the items into each band
    // (or the whole canvas) first, told the first row the band shows.
    using TBandDrawing = std::function<void(TCanvas& band, int top)>;
    void Replay(TCanvas& canvas, const TDisplayList& items, int bandRows = 0, const TBandDrawing& beforeBand = {}) const;
    // The items clipped to the canvas less `inset` pixels on every side: there
    // the same pixels as Replay (with no item whose dashes follow the part in
    // sight); the rest of the canvas is left alone. Tells nothing of its
    // polylines. The canvas must hold no pixels yet (TCanvas::TPixelHold).
    void ReplayInside(TCanvas& canvas, const TDisplayList& items, int inset) const;
    // Whether bands would pay for a list: it holds many boxes and lines (tall
    // items, whose columns then stay in the processor's first cache), and no
    // dashed ellipse, whose dashes follow the part of its outline in sight.
    static bool WorthBands(const TDisplayList& items);

private:
    // Inline, as the mapping is: every item goes through it.
    bool Shown(const TGraphItem& item) const
    {
        if (ClassVisible && !(*ClassVisible)[item.ItemClass])
            return false;
        return !LayerVisible || (*LayerVisible)[size_t(TLayerTransforms::ClampedLayer(item.Layer) - 1)];
    }
    static TPoint Shifted(TPoint p, TPoint origin) { return {p.X - origin.X, p.Y - origin.Y}; }
    void ReplayAll(TCanvas& canvas, const TDisplayList& items, TPoint origin, bool tell) const;

    const TLayerTransforms& transforms_;
    TPoint origin_;
};
