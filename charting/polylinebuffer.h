#pragma once

#include "platform/graphicstypes.h"

#include <array>
#include <functional>
#include <span>

class TCanvas;

// Collects the points of consecutive draw-to items and draws them as polylines
// of at most 200 points, each starting at the previous one's last point.
class TPolylineBuffer {
public:
    static constexpr int Capacity = 200;

    explicit TPolylineBuffer(TCanvas& canvas) : canvas_(canvas) {}

    // The first point of a run is the current position, where the pen stands.
    void Add(TPoint point, TPoint currentPosition);
    // Draws what is buffered, moves the canvas pen to the last point and returns
    // it as the new current position (`currentPosition` when nothing was buffered).
    TPoint Flush(TPoint currentPosition);

    // Told about every polyline drawn, for those who want to see them.
    std::function<void(std::span<const TPoint>)> OnPolyline;

private:
    void Draw();

    TCanvas& canvas_;
    std::array<TPoint, Capacity> points_;
    int count_ = 0;
};
