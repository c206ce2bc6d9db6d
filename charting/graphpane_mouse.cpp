/*
 * Turns mouse input into panning, zooming, crosshair and label dragging, as chosen by
 * SetMouseAction. Drags other than the zoom window are driven by move events alone: the first move
 * with the left button down records every layer's ranges in drag_, and each later move computes
 * the ranges anew from those and the total distance from the start. The zoom window starts on a
 * press, follows moves as an XOR rectangle on the control bitmap and is applied or cancelled on
 * release. Ranges change under a paint hold; OnZoomPan is called after it ends.
 */
#include "charting/graphpane.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>

namespace {

// The chart's cursors, by the names of the program's resources; a cursor whose
// picture cannot be loaded is the default arrow.
QCursor ChartCursor(const char* name, int hotX, int hotY)
{
    const QPixmap picture(QStringLiteral(":/cursors/%1").arg(QLatin1String(name)));
    return picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(picture, hotX, hotY);
}

const QCursor& CursorSlot(int slot)
{
    // Built on the first call, which UpdateCursor makes only after registering the resources;
    // slots run from 1 to 4 in the order listed.
    static const QCursor cursors[] = {ChartCursor("CURHAND", 16, 16), ChartCursor("CURZOOMW", 11, 11),
                                      ChartCursor("CURZOOMD", 11, 11), ChartCursor("CURZOOMP", 11, 11)};
    return cursors[slot - 1];
}

QPoint Position(const QMouseEvent* event)
{
    return event->position().toPoint();
}

} // namespace

// The resources live in the library; a static library registers them itself, once.
static void InitChartCursors()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(cursors);
        return true;
    }();
    (void)registered;
}

void TCustomGraphPane::SetMouseAction(TMouseActMode value)
{
    // Ending a window without applying it erases its XOR rectangle; clearing Started makes the
    // next drag record fresh ranges.
    if (drag_.Window)
        EndZoomWindow(false);
    drag_.Started = false;
    mouseAction_ = value;
}

bool TCustomGraphPane::InDataArea(int x, int y) const
{
    // Bounds in layout pixels, inclusive on all four sides.
    return x >= marginLeft_ && x <= DataRight() && y >= marginTop_ && y <= DataBottom();
}

QRect TCustomGraphPane::ZoomWindow() const
{
    const QPoint a = drag_.Start, b = drag_.Current;
    // Normalised whichever way the window was dragged: from (50, 80) to (20, 30) gives the corners
    // (20, 30) and (50, 80).
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void TCustomGraphPane::StartDrag(int x, int y)
{
    drag_.Started = true;
    drag_.Start = {x, y};
    // Every layer's ranges are kept, mouse-enabled or not; moves compute from these, not from the
    // last move's ranges.
    for (int n = 1; n <= LayerCount; ++n)
        drag_.Recorded[size_t(n - 1)] = {ScaleX(n)->RangeLow(), ScaleX(n)->RangeHigh(), ScaleY(n)->RangeLow(),
                                         ScaleY(n)->RangeHigh()};
}

// The picture follows the mouse: every mouse-enabled layer's ranges are the
// recorded ones moved by the distance dragged.
void TCustomGraphPane::PanMove(int x, int y)
{
    const int w = DataRight() - marginLeft_, h = DataBottom() - marginTop_;
    // An empty data area would divide by zero below.
    if (w <= 0 || h <= 0)
        return;
    const double dx = x - drag_.Start.x(), dy = y - drag_.Start.y();
    {
        const TPaintHold hold(*this);
        for (int n = 1; n <= LayerCount; ++n) {
            if (!MouseEnabledLayer(n))
                continue;
            const TDragState::Ranges& r = drag_.Recorded[size_t(n - 1)];
            const DIdivaProps& sx = *ScaleX(n);
            const DIdivaProps& sy = *ScaleY(n);
            double xLow = sx.RangeLow(), xHigh = sx.RangeHigh(), yLow = sy.RangeLow(), yHigh = sy.RangeHigh();
            if (mouseAction_ != maPanVert) {
                if (sx.Logarithmic()) {
                    // Both ends are multiplied by one factor from the span's ratio and the share
                    // of the width dragged: a range of 1 to 10 dragged right by half the width
                    // gives f = 10^-0.5, about 0.32.
                    const double f = std::exp(std::log(xHigh / xLow) * -dx / w);
                    xLow = r.XLow * f, xHigh = r.XHigh * f;
                } else {
                    // With a range of 0 to 100, w 200 and dx 50, the shift is 25 and the range
                    // becomes -25 to 75, so the picture moves with the mouse.
                    const double shift = (xHigh - xLow) * dx / w;
                    xLow = r.XLow - shift, xHigh = r.XHigh - shift;
                }
            }
            if (mouseAction_ != maPanHoriz) {
                if (sy.Logarithmic()) {
                    // Screen y grows downward, so y moves the other way from x: dragging down
                    // raises the range.
                    const double f = std::exp(std::log(yHigh / yLow) * dy / h);
                    yLow = r.YLow * f, yHigh = r.YHigh * f;
                } else {
                    const double shift = (yHigh - yLow) * dy / h;
                    yLow = r.YLow + shift, yHigh = r.YHigh + shift;
                }
            }
            ApplyLayerRange(n, xLow, yLow, xHigh, yHigh);
        }
    }
    if (OnZoomPan)
        OnZoomPan(this);
}

// Dragging right narrows x, dragging down widens y, about the recorded centre.
void TCustomGraphPane::ZoomDragMove(int x, int y)
{
    // Dragging right by a quarter of the width gives mx 0.75, a range three quarters as wide;
    // dragging down by a quarter of the height gives my 1.25. Isometric charts use mx for both.
    const double mx = 1 - double(x - drag_.Start.x()) / width();
    const double my = isometric_ ? mx : double(y - drag_.Start.y()) / height() + 1;
    {
        const TPaintHold hold(*this);
        for (int n = 1; n <= LayerCount; ++n) {
            if (!MouseEnabledLayer(n))
                continue;
            const TDragState::Ranges& r = drag_.Recorded[size_t(n - 1)];
            const double xCentre = (r.XLow + r.XHigh) / 2, yCentre = (r.YLow + r.YHigh) / 2;
            const double xHalf = (r.XHigh - r.XLow) * mx / 2, yHalf = (r.YHigh - r.YLow) * my / 2;
            ApplyLayerRange(n, xCentre - xHalf, yCentre - yHalf, xCentre + xHalf, yCentre + yHalf);
        }
    }
    if (OnZoomPan)
        OnZoomPan(this);
}

// The window is drawn in XOR over the composed picture: drawing it again
// erases it, and moving it never replays the display list.
void TCustomGraphPane::DrawZoomWindow()
{
    // A window of no size at all is never drawn, so drawing and erasing always pair up.
    if (drag_.Start == drag_.Current)
        return;
    TCanvas& canvas = controlBitmap_.Canvas();
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    canvas.Pen() = TPen{clWhite, 1, psSolid, pmXor};
    canvas.Brush().Style = bsClear;
    const QRect window = ZoomWindow();
    // Rectangle's right and bottom are exclusive, hence the +1 to enclose the last column and row;
    // update repaints the same area.
    canvas.Rectangle(Px(window.left()), Px(window.top()), Px(window.right() + 1), Px(window.bottom() + 1));
    canvas.Pen() = pen;
    canvas.Brush() = brush;
    update(window.adjusted(0, 0, 1, 1));
}

void TCustomGraphPane::MoveZoomWindow(int x, int y)
{
    x = std::clamp(x, marginLeft_, DataRight());
    if (isometric_) {
        const int dx = x - drag_.Start.x();
        // Isometric windows are square: dy takes dx's size and the vertical drag's sign, -dx when
        // level; with dx 10 and the mouse 5 below the start dy is 10, 5 above it is -10.
        const int dy = (y - drag_.Start.y()) * dx < 1 ? -dx : dx;
        y = drag_.Start.y() + dy;
    }
    y = std::clamp(y, marginTop_, DataBottom());
    // Erased at the old corner, moved, drawn at the new.
    DrawZoomWindow();
    drag_.Current = {x, y};
    DrawZoomWindow();
}

void TCustomGraphPane::EndZoomWindow(bool apply)
{
    // Erases the rectangle before anything else.
    DrawZoomWindow();
    drag_.Window = false;
    const QPoint a = drag_.Start, b = drag_.Current;
    // A cancelled window, or one of no width or height, changes no range.
    if (!apply || a.x() == b.x() || a.y() == b.y())
        return;
    {
        const TPaintHold hold(*this);
        for (int n = 1; n <= LayerCount; ++n) {
            if (!MouseEnabledLayer(n))
                continue;
            const TWorldPoint p0 = PixelToWorld(n, a.x(), a.y()), p1 = PixelToWorld(n, b.x(), b.y());
            // In maZoomWind the ends follow the drag: a window dragged right to left gives a
            // reversed x range.
            double xLow = p0.X, xHigh = p1.X, yLow = p0.Y, yHigh = p1.Y;
            // The window keeps the directions of the ranges, or runs as it was dragged.
            if (mouseAction_ == maZoomWindPos) {
                if ((xHigh >= xLow) != (ScaleX(n)->RangeHigh() >= ScaleX(n)->RangeLow()))
                    std::swap(xLow, xHigh);
                if ((yHigh >= yLow) != (ScaleY(n)->RangeHigh() >= ScaleY(n)->RangeLow()))
                    std::swap(yLow, yHigh);
            }
            ApplyLayerRange(n, xLow, yLow, xHigh, yHigh);
        }
    }
    if (OnZoomPan)
        OnZoomPan(this);
}

void TCustomGraphPane::DragCrossHair(int x, int y, bool starting)
{
    if (starting) {
        // A vertical line's distance is the squared horizontal gap, a horizontal line's the
        // squared vertical gap; chBoth tries both. If none qualifies, crosshair 1 is dragged.
        double best = 1.7e308;
        drag_.Index = 1;
        for (int i = 1; i <= CrossHairCount; ++i) {
            const TCrossHair& c = *CrossHair(i);
            const TPoint p = WorldToPixel(c.Layer(), c.PosX(), c.PosY());
            const double across = double(p.X - x) * (p.X - x), along = double(p.Y - y) * (p.Y - y);
            if ((c.Mode() == chVert || c.Mode() == chBoth) && across < best)
                best = across, drag_.Index = i;
            if ((c.Mode() == chHoriz || c.Mode() == chBoth) && along < best)
                best = along, drag_.Index = i;
        }
        return;
    }
    TCrossHair& crossHair = *CrossHair(drag_.Index);
    const TWorldPoint world = PixelToWorld(crossHair.Layer(), x, y);
    {
        const TPaintHold hold(*this);
        crossHair.SetPosX(world.X);
        crossHair.SetPosY(world.Y);
        Paint();
    }
    if (OnCrossHairMove)
        OnCrossHairMove(this, drag_.Index);
}

void TCustomGraphPane::DragTextLabel(int x, int y, bool starting)
{
    if (starting) {
        double best = 1.7e308;
        // 0 means no label was picked; later moves then do nothing.
        drag_.Index = 0;
        for (int i = 1; i <= TextLabelCount; ++i) {
            const TTextLabel& label = *TextLabel(i);
            if (label.Mode() == tlOff || !label.Visible())
                continue;
            // Layout pixels, matching the mouse's coordinates.
            const TPoint p = TextLabelAnchor(label, false);
            const double distance = double(p.X - x) * (p.X - x) + double(p.Y - y) * (p.Y - y);
            if (distance < best)
                best = distance, drag_.Index = i;
        }
        return;
    }
    if (drag_.Index == 0)
        return;
    TTextLabel& label = *TextLabel(drag_.Index);
    const TWorldPoint world = PixelToWorld(label.Layer(), x, y);
    const TTxtLblAttachMode attach = label.AttachToData();
    {
        const TPaintHold hold(*this);
        // Attached coordinates store world values, the others the mouse's layout pixel.
        label.SetPosX(attach == tlamXOnly || attach == tlamBoth ? world.X : x);
        label.SetPosY(attach == tlamYOnly || attach == tlamBoth ? world.Y : y);
        Paint();
    }
    if (OnTextLabelMove)
        OnTextLabelMove(this, drag_.Index);
}

void TCustomGraphPane::UpdateCursor(int x, int y)
{
    if (mouseCursorFixed_ || !InDataArea(x, y)) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Needed before CursorSlot first builds its cursors.
    InitChartCursors();
    switch (mouseAction_) {
    case maNone: setCursor(Qt::CrossCursor); break;
    case maPan:
    case maPanHoriz:
    case maPanVert: setCursor(CursorSlot(1)); break;
    case maZoomWind: setCursor(CursorSlot(2)); break;
    case maZoomWindPos: setCursor(CursorSlot(4)); break;
    case maZoomDrag: setCursor(CursorSlot(3)); break;
    case maDragCrossH:
    case maDragLabel: setCursor(Qt::ArrowCursor); break;
    default: break;
    }
}

void TCustomGraphPane::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = Position(event);
    const bool windowMode = mouseAction_ == maZoomWind || mouseAction_ == maZoomWindPos;
    // The window starts with no size, so it is drawn only once a move gives it one.
    if (windowMode && !drag_.Window && event->button() == Qt::LeftButton && InDataArea(at.x(), at.y())) {
        drag_.Window = true;
        drag_.Start = drag_.Current = at;
    }
}

void TCustomGraphPane::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = Position(event);
    const int x = at.x(), y = at.y();
    const bool left = event->buttons() & Qt::LeftButton;
    switch (mouseAction_) {
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maZoomDrag:
    case maDragCrossH:
    case maDragLabel: {
        // Drags follow the button's state on each move rather than its press, so
        // a release outside the chart cannot leave a drag running.
        if (!left) {
            drag_.Started = false;
            break;
        }
        // The first move only records: pan and drag zoom change nothing until the second, while
        // crosshair and label drags pick their target then.
        const bool starting = !drag_.Started;
        if (starting)
            StartDrag(x, y);
        if (mouseAction_ == maDragCrossH)
            DragCrossHair(x, y, starting);
        else if (mouseAction_ == maDragLabel)
            DragTextLabel(x, y, starting);
        else if (!starting && InDataArea(x, y))
            mouseAction_ == maZoomDrag ? ZoomDragMove(x, y) : PanMove(x, y);
        break;
    }
    case maZoomWind:
    case maZoomWindPos:
        if (drag_.Window)
            MoveZoomWindow(x, y);
        break;
    default: break;
    }
    UpdateCursor(x, y);
    if (OnMouseMoveInChart) {
        // Reported for every move, in the data layer's world coordinates, even outside the data
        // area.
        const TWorldPoint world = PixelToWorld(DataLayer, x, y);
        OnMouseMoveInChart(this, InDataArea(x, y), {event->buttons(), event->modifiers()}, world.X, world.Y);
    }
}

void TCustomGraphPane::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drag_.Window)
        return;
    // Right button cancels, left applies; other buttons leave the window open.
    if (event->button() == Qt::RightButton)
        EndZoomWindow(false);
    else if (event->button() == Qt::LeftButton)
        EndZoomWindow(true);
}

void TCustomGraphPane::enterEvent(QEnterEvent*)
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TCustomGraphPane::leaveEvent(QEvent*)
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}
