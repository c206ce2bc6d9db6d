#include "charting/polylinebuffer.h"

#include "platform/canvas.h"

TPoint TPolylineBuffer::Flush(TPoint currentPosition)
{
    if (count_ == 0)
        return currentPosition;
    // A single point is the end of a polyline already drawn.
    if (count_ > 1)
        Draw();
    const TPoint last = points_[size_t(count_ - 1)];
    canvas_.MoveTo(last.X, last.Y);
    count_ = 0;
    return last;
}

void TPolylineBuffer::Draw()
{
    const std::span<const TPoint> line(points_.data(), size_t(count_));
    canvas_.Polyline(line);
    if (OnPolyline) {
        OnPolyline(line);
        // Whoever heard of it may have taken a copy of the picture.
        canvas_.RetakePixels();
    }
}
