#pragma once

#include "platform/graphicstypes.h"

#include <array>
#include <functional>
#include <span>

class TCanvas;

// Runs of draw-to items cost one polyline call per 200 points instead of one
// line each; the pieces join, since each starts where the one before ended.
class TPolylineBuffer {
public:
    static constexpr int Capacity = 200;

    explicit TPolylineBuffer(TCanvas& canvas) : canvas_(canvas) {}

    // The first point of a run is the current position, where the pen stands.
    // Inline: a dense curve adds a point per item.
    void Add(TPoint point, TPoint currentPosition)
    {
        if (count_ == 0)
            points_[size_t(count_++)] = currentPosition;
        Extend(point);
    }
    // Add when a point has been added since the last Flush: the run goes on.
    void Extend(TPoint point)
    {
        points_[size_t(count_++)] = point;
        if (count_ == Capacity) {
            Draw();
            points_[0] = point;
            count_ = 1;
        }
    }
    // Extend with every point that next(point) gives, until it gives none.
    // The count stays in a register: through a member, each point's store
    // would have to wait for the one before.
    template <class Next>
    void ExtendWhile(Next&& next)
    {
        int count = count_;
        TPoint point;
        while (next(point)) {
            points_[size_t(count++)] = point;
            if (count == Capacity) {
                count_ = count;
                Draw();
                points_[0] = point;
                count = 1;
            }
        }
        count_ = count;
    }
    // Before anything else is drawn: the buffered run goes out, and its end is
    // the new current position (`currentPosition` when nothing was buffered).
    TPoint Flush(TPoint currentPosition);

    // Told about every polyline drawn, for those who want to see them.
    std::function<void(std::span<const TPoint>)> OnPolyline;

private:
    void Draw();

    TCanvas& canvas_;
    std::array<TPoint, Capacity> points_;
    int count_ = 0;
};
