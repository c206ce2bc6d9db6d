#include "widgets/dotmatrix.h"

#include "platform/accessibletext.h"
#include "platform/color.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/win1252.h"
#include "widgets/widgetaccessibility.h"

#include <QTimer>
#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The glyph of a character: its Windows-1252 code, "?" for characters the set lacks.
uint8_t CodeOf(QChar character)
{
    const int code = CharToWin1252(character);
    return uint8_t(code < 0 ? '?' : code);
}

void Polyline(TCanvas& canvas, TColor color, std::initializer_list<TPoint> points)
{
    canvas.Pen().Color = color;
    canvas.Polyline(std::span<const TPoint>(points.begin(), points.size()));
}

void Outline(TCanvas& canvas, TColor color, TPoint topLeft, TPoint bottomRight)
{
    canvas.Pen().Color = color;
    canvas.OutlineBox(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
}

} // namespace

TDotMatrix::TDotMatrix(QWidget* parent)
    : TScaledControl(parent), dotFont_(std::make_unique<TDotFont>(BuiltInDotFont())), timer_(new QTimer(this))
{
    connect(timer_, &QTimer::timeout, this, [this] {
        // A failing event handler must not stop the display: report it and go on.
        DeliverGuarded([this] {
            ScrollStep();
            return true;
        });
    });
    resize(400, 68);
    InstallWidgetAccessibility();
}

TDotMatrix::~TDotMatrix() = default;

int TDotMatrix::FrameInset() const
{
    switch (frameStyle_) {
    case fsNone: return 0;
    case fsEmbossed:
    case fsEngraved: return 2;
    default: return 1;
    }
}

template <class T> void TDotMatrix::StoreAndPaint(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Paint();
}

void TDotMatrix::SetText(const QString& value)
{
    if (text_ == value)
        return;
    // A screen reader reads what the dots show, asking when it wants to.
    const QString before = std::exchange(text_, value);
    NotifyTextChanged(this, before, text_);
    if (autoCenter_)
        Recenter();
    Paint();
}

void TDotMatrix::SetDotSize(int value)
{
    value = std::clamp(value, 1, 32);
    if (dotSize_ == value)
        return;
    dotSize_ = value;
    if (autoHeight_)
        FitHeight();
    if (autoCenter_)
        Recenter();
    Paint();
}

void TDotMatrix::SetDotSpacing(int value)
{
    value = std::clamp(value, 0, 3);
    if (dotSpacing_ == value)
        return;
    dotSpacing_ = value;
    if (autoHeight_)
        FitHeight();
    if (autoCenter_)
        Recenter();
    Paint();
}

void TDotMatrix::SetColorDotOn(TColor value) { StoreAndPaint(colorDotOn_, value); }
void TDotMatrix::SetColorDotOff(TColor value) { StoreAndPaint(colorDotOff_, value); }
void TDotMatrix::SetColorLabBakG(TColor value) { StoreAndPaint(colorLabBakG_, value); }
void TDotMatrix::SetFrameStyle(TFrameStyle value) { StoreAndPaint(frameStyle_, value); }
void TDotMatrix::SetCharBlockMode(TRDBlockMode value) { StoreAndPaint(charBlockMode_, value); }
void TDotMatrix::SetProportional(bool value) { StoreAndPaint(proportional_, value); }
void TDotMatrix::SetPosX(int value) { StoreAndPaint(posX_, value); }
void TDotMatrix::SetPosY(int value) { StoreAndPaint(posY_, value); }

void TDotMatrix::SetColorScheme(TColorScheme value)
{
    if (frame_.Set(value))
        Paint();
}

void TDotMatrix::SetAutoCenter(bool value)
{
    if (autoCenter_ == value)
        return;
    autoCenter_ = value;
    if (value)
        Recenter();
    else
        posX_ = 1;
    Paint();
}

void TDotMatrix::SetAutoHeight(bool value)
{
    if (autoHeight_ == value)
        return;
    autoHeight_ = value;
    if (value)
        FitHeight();
    Paint();
}

void TDotMatrix::SetScrollMode(TRDScrollMode value)
{
    if (scrollMode_ == value)
        return;
    scrollMode_ = value;
    scrollRunning_ = value != rdsmOff;
    RestartTimer();
    if (value == rdsmOff) {
        scrollOffsetX_ = scrollOffsetY_ = 0;
        Paint();
    }
}

void TDotMatrix::SetScrollInterval(int value)
{
    value = std::max(value, 10);
    if (scrollInterval_ == value)
        return;
    scrollInterval_ = value;
    RestartTimer();
}

void TDotMatrix::SetScrollIncrement(int value)
{
    value = value == 0 ? 1 : std::abs(value);
    if (scrollIncrement_ == value)
        return;
    scrollIncrement_ = value;
    RestartTimer();
}

void TDotMatrix::SetScrollLoop(bool value)
{
    scrollLoop_ = value;
    Paint();
}

void TDotMatrix::SetFont(const TFont& value)
{
    if (font_ == value)
        return;
    font_ = value;
    *dotFont_ = MakeDotFont(font_);
    if (autoHeight_)
        FitHeight();
    if (autoCenter_)
        Recenter();
    Paint();
}

void TDotMatrix::SetOnScrollTimer(TNotifyEvent handler)
{
    onScrollTimer_ = std::move(handler);
    RestartTimer();
}

void TDotMatrix::Assign(const QObject* source)
{
    const auto* other = AssignSource<TDotMatrix>(source, this);
    frameStyle_ = other->frameStyle_;
    text_ = other->text_;
    colorLabBakG_ = other->colorLabBakG_;
    colorDotOn_ = other->colorDotOn_;
    frame_ = other->frame_;
    Paint();
}

bool TDotMatrix::TimerActive() const
{
    return timer_->isActive();
}

void TDotMatrix::RestartTimer()
{
    timer_->stop();
    if (scrollInterval_ <= 0 || scrollMode_ == rdsmOff || !scrollRunning_)
        return;
    timer_->start(scrollInterval_);
    if (!timer_->isActive())
        throw EQLBDotMatrixError("Component \"" + objectName().toStdString() + "\": no timer available");
}

TDotMatrix::TGlyphColumns TDotMatrix::GlyphColumns(uint8_t code) const
{
    if (proportional_)
        return {dotFont_->LeftCol[code], dotFont_->RightCol[code]};
    return {0, dotFont_->CellWidth - 1};
}

int TDotMatrix::TextWidthOf(const QString& text) const
{
    return TextColumns(text) * Pitch();
}

void TDotMatrix::Recenter()
{
    posX_ = (width() - TextWidthOf(text_)) / 2 + FrameInset() + 1;
}

void TDotMatrix::FitHeight()
{
    resize(width(), FrameInset() + Pitch() * dotFont_->CellHeight);
}

void TDotMatrix::resizeEvent(QResizeEvent*)
{
    if (autoCenter_)
        Recenter();
    Paint();
}

void TDotMatrix::ScrollStep()
{
    const int step = scrollIncrement_;
    const int w = width(), h = height(), textHeight = Pitch() * dotFont_->CellHeight;
    auto restart = [this](int& offset, int value) {
        offset = value;
        if (OnScrollLoopRestart)
            OnScrollLoopRestart(this);
    };
    switch (scrollMode_) {
    case rdsmOff:
        scrollRunning_ = false;
        scrollOffsetX_ = scrollOffsetY_ = 0;
        break;
    case rdsmLeft:
        scrollOffsetX_ -= step;
        if (scrollLoop_ && scrollOffsetX_ < -textWidthPx_)
            restart(scrollOffsetX_, w);
        break;
    case rdsmRight:
        scrollOffsetX_ += step;
        if (scrollLoop_ && scrollOffsetX_ > w)
            restart(scrollOffsetX_, -textWidthPx_);
        break;
    case rdsmDown:
        scrollOffsetY_ += step;
        if (scrollLoop_ && scrollOffsetY_ > h)
            restart(scrollOffsetY_, -textHeight);
        break;
    case rdsmUp:
        scrollOffsetY_ -= step;
        if (scrollLoop_ && scrollOffsetY_ < -textHeight)
            restart(scrollOffsetY_, h);
        break;
    }
    Paint();
    if (onScrollTimer_)
        onScrollTimer_(this);
}

// The dot grid in device pixels: the pitch s times the classic one, the gap
// s times the classic gap (at least a pixel when there is one), the dot the
// rest, so that every dot is a square of whole device pixels.
TDotMatrix::TDotGrid TDotMatrix::DeviceDotGrid(const TPixelScale& scale) const
{
    TDotGrid grid;
    grid.Pitch = std::max(scale.Px(Pitch()), 1);
    grid.Spacing = dotSpacing_ == 0 ? 0 : std::clamp(scale.Px(dotSpacing_), 1, grid.Pitch - 1);
    grid.Dot = grid.Pitch - grid.Spacing;
    return grid;
}

int TDotMatrix::TextColumns(const QString& text) const
{
    int columns = 0;
    for (QChar character : text)
        columns += GlyphColumns(CodeOf(character)).Advance();
    return columns;
}

std::array<int, 14> TDotMatrix::TGroundLayout::Key() const
{
    return {Box.Left, Box.Top, Box.Right, Box.Bottom, Width, Height, Pitch, Spacing, PhaseX, PhaseY, int(Fill),
            int(Background), Blocks, int(Frame)};
}

TDotMatrix::TGroundLayout TDotMatrix::GroundLayout(int x0, int y0) const
{
    const TPixelScale& scale = PixelScale();
    const QSize size = DeviceSize();
    const TDotGrid grid = DeviceDotGrid(scale);
    const bool blocks = charBlockMode_ == rdbmOn || charBlockMode_ == rdbmRaster;
    const TRect box = frameStyle_ != fsNone
        ? TRect{scale.Px(1), scale.Px(1), scale.Px(width() - 1), scale.Px(height() - 1)}
        : TRect{0, 0, size.width(), size.height()};
    return {box,
            size.width(),
            size.height(),
            grid.Pitch,
            grid.Spacing,
            x0 % grid.Pitch,
            y0 % grid.Pitch,
            blocks ? colorDotOff_ : colorLabBakG_,
            colorLabBakG_,
            blocks,
            frameStyle_};
}

void TDotMatrix::DrawGround(TCanvas& canvas, const TGroundLayout& ground, std::vector<TRect>& rects)
{
    canvas.Pen() = TPen{ground.Fill, 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{ground.Fill, bsSolid};
    canvas.Rectangle(ground.Box);
    if (!ground.Blocks)
        return;
    // The gaps between the dots, aligned with the text's dot grid: whole
    // rows and columns in the background colour.
    const int w = ground.Width, h = ground.Height, p = ground.Pitch, gap = ground.Spacing;
    rects.clear();
    for (int b = 0; b <= h / p + 1; ++b) {
        const int y = ground.PhaseY + b * p - gap;
        rects.push_back({0, y, w, y + gap});
    }
    for (int b = 0; b <= w / p + 1; ++b) {
        const int x = ground.PhaseX + b * p - gap;
        rects.push_back({x, 0, x + gap, h});
    }
    canvas.Brush() = TBrush{ground.Background, bsSolid};
    canvas.FillRects(rects);
}

// A ground is kept only when it and the frame, drawn last, cover every pixel
// together (drawn over black and over white they come out the same): the
// picture is then the same as when the ground is drawn over what was there.
// One that leaves pixels out is drawn over the picture as it was, every time.
void TDotMatrix::PaintGround(TCanvas& canvas, const TGroundLayout& ground)
{
    const std::array<int, 14> key = ground.Key();
    if (const TKeptPixels* kept = KeptGround(key)) {
        canvas.Draw(0, 0, kept->Picture());
        return;
    }
    DrawGround(canvas, ground, gaps_);
    for (const auto& [known, covers] : coverage_)
        if (known == key) {
            if (!covers)
                return;
            break;
        }
    QImage groundOnly(ground.Width, ground.Height, QImage::Format_RGB32);
    QImage overWhite(ground.Width, ground.Height, QImage::Format_RGB32);
    QImage overBlack(ground.Width, ground.Height, QImage::Format_RGB32);
    groundOnly.fill(0xFFFFFFFF);
    overWhite.fill(0xFFFFFFFF);
    overBlack.fill(0xFF000000);
    for (QImage* picture : {&groundOnly, &overWhite, &overBlack}) {
        TCanvas scratch(picture);
        scratch.SetScale(canvas.Scale());
        DrawGround(scratch, ground, gaps_);
        if (picture != &groundOnly)
            DrawFrame(scratch);
    }
    const bool covers = overWhite == overBlack;
    coverage_[nextGround_] = {key, covers};
    grounds_[nextGround_] = {key, covers ? TKeptPixels(std::move(groundOnly)) : TKeptPixels()};
    nextGround_ = (nextGround_ + 1) % grounds_.size();
}

void TDotMatrix::Paint()
{
    if (isHidden()) {
        ComposeWhenShown();
        return;
    }
    const TPixelScale& scale = PixelScale();
    const QSize size = DeviceSize();
    const int w = size.width(), h = size.height();
    image_.SetSize(w, h);
    TCanvas& canvas = image_.Canvas();
    canvas.SetScale(scale);
    // A centred text keeps its middle where the layout puts it, though its
    // width in whole device dots is not exactly s times the classic one.
    const int columns = TextColumns(text_);
    const int centring = autoCenter_ ? (scale.Px(columns * Pitch()) - columns * DeviceDotGrid(scale).Pitch) / 2 : 0;
    const int x0 = scale.Px(posX_ + scrollOffsetX_) + centring, y0 = scale.Px(posY_ + scrollOffsetY_);
    const TGroundLayout layout = GroundLayout(x0, y0);
    const std::array<int, 14> key = layout.Key();
    background_.swap(painted_.Background);
    cells_.swap(painted_.Cells);
    const bool ordered = CollectCells(x0, y0);
    // Only a kept ground is certain to lie under the last paint everywhere.
    const TKeptPixels* ground = ordered && painted_.Ordered && painted_.Ground == key && painted_.Scale == scale
        ? KeptGround(key)
        : nullptr;
    // Over the last paint, the frame stays as it was unless something drawn
    // anew reaches its lines or its colours changed.
    bool frameCovered = true;
    if (ground) {
        frameCovered = RedrawChanged(canvas, *ground) || painted_.FrameColors != FrameColors();
    } else {
        PaintGround(canvas, layout);
        dots_.clear();
        const TDotGrid grid = DeviceDotGrid(scale);
        for (const TCell& cell : cells_)
            AddDots(cell, grid, dots_);
        canvas.Brush() = TBrush{colorLabBakG_, bsSolid};
        canvas.FillRects(background_);
        canvas.Brush().Color = colorDotOn_;
        canvas.FillRects(dots_);
    }
    textWidthPx_ = columns * Pitch() + 1;
    if (frameCovered)
        DrawFrame(canvas);
    painted_.Ground = key;
    painted_.Scale = scale;
    painted_.DotColor = colorDotOn_;
    painted_.FrameColors = FrameColors();
    painted_.Font = font_;
    painted_.Proportional = proportional_;
    painted_.Ordered = ordered;
    ++paintCount_;
    update();
}

// The blank columns and the characters with the boxes of their dots. True
// when the characters run strictly from left to right, each clear of the next.
bool TDotMatrix::CollectCells(int x0, int y0)
{
    const TDotGrid grid = DeviceDotGrid(PixelScale());
    const int p = grid.Pitch, dot = grid.Dot, w = DeviceSize().width(), h = DeviceSize().height();
    background_.clear();
    cells_.clear();
    // The blank columns between characters never meet a dot, so the order of
    // the two colours does not matter.
    const int pixel = PixelScale().Px(1);
    auto blankColumn = [&](int x) {
        if (charBlockMode_ == rdbmOn)
            background_.push_back({x - p, 0, x - pixel, h});
    };
    bool ordered = true;
    int x = x0;
    blankColumn(x);
    for (QChar character : text_) {
        const uint8_t code = CodeOf(character);
        const TGlyphColumns glyph = GlyphColumns(code);
        TCell cell{x, y0, code, {x, y0, x, y0}};
        // Dots beyond the right edge would only cost time.
        if (x < w && glyph.First <= glyph.Last) {
            const uint32_t shown = uint32_t((uint64_t(2) << glyph.Last) - (uint64_t(1) << glyph.First));
            int top = -1, bottom = -1;
            for (int row = 0; row < dotFont_->CellHeight; ++row)
                if (dotFont_->Rows[code][size_t(row)] & shown) {
                    if (top < 0)
                        top = row;
                    bottom = row;
                }
            if (top >= 0)
                cell.Bounds = {x, y0 + top * p, x + (glyph.Last - glyph.First) * p + dot, y0 + bottom * p + dot};
        }
        cells_.push_back(cell);
        ordered = ordered && glyph.Advance() >= 1;
        x += glyph.Advance() * p;
        blankColumn(x);
    }
    return ordered;
}

TDotMatrix::TShownDots TDotMatrix::ShownDots(const TCell& cell) const
{
    const TGlyphColumns glyph = GlyphColumns(cell.Code);
    const int columns = glyph.Last - glyph.First + 1;
    const uint32_t mask = cell.Bounds.Left >= cell.Bounds.Right ? 0
        : columns >= 32                                        ? ~uint32_t(0)
                                                               : (uint32_t(1) << columns) - 1;
    return {&dotFont_->Rows[cell.Code], glyph.First, mask};
}

void TDotMatrix::AddDots(const TCell& cell, const TDotGrid& grid, std::vector<TRect>& dots) const
{
    const int p = grid.Pitch, dot = grid.Dot;
    if (cell.Bounds.Left >= cell.Bounds.Right)
        return;
    const TGlyphColumns glyph = GlyphColumns(cell.Code);
    for (int row = 0; row < dotFont_->CellHeight; ++row) {
        const uint32_t bits = dotFont_->Rows[cell.Code][size_t(row)];
        for (int column = glyph.First; bits && column <= glyph.Last; ++column)
            if (bits & (1u << column)) {
                const int dx = cell.X + (column - glyph.First) * p, dy = cell.Y + row * p;
                dots.push_back({dx, dy, dx + dot, dy + dot});
            }
    }
}

const TKeptPixels* TDotMatrix::KeptGround(const std::array<int, 14>& key) const
{
    for (const TGround& kept : grounds_)
        if (kept.Key == key && !kept.Picture.IsNull())
            return &kept.Picture;
    return nullptr;
}

// The last paint and this one, both over `ground`, each with its characters
// strictly left to right: every character's box lies clear of the other
// characters' dots and of the blank columns, and those of one paint never
// overlap. So a character or blank column found again at the same place, the
// same and in the same colour, is left as it is; the last paint's others are
// put back to the ground, and then this paint's others are filled.
bool TDotMatrix::RedrawChanged(TCanvas& canvas, const TKeptPixels& ground)
{
    QImage& picture = *canvas.Image();
    const TRect inside = InsideFrameLines();
    bool reachesFrame = false;
    auto note = [&](const TRect& r) {
        reachesFrame = reachesFrame
            || (r.Left < r.Right && r.Top < r.Bottom
                && (r.Left < inside.Left || r.Top < inside.Top || r.Right > inside.Right || r.Bottom > inside.Bottom));
    };
    auto restore = [&](const TRect& r) {
        note(r);
        ground.RestoreArea(picture, r);
    };
    std::vector<TRect>& fill = dots_;
    fill.clear();
    size_t old = 0, now = 0;
    const std::vector<TRect>& before = painted_.Background;
    while (old < before.size() || now < background_.size()) {
        if (now == background_.size() || (old < before.size() && before[old].Left < background_[now].Left)) {
            restore(before[old++]);
        } else if (old == before.size() || background_[now].Left < before[old].Left) {
            fill.push_back(background_[now++]);
        } else {
            if (!(before[old] == background_[now])) {
                restore(before[old]);
                fill.push_back(background_[now]);
            }
            ++old, ++now;
        }
    }
    const size_t columns = fill.size();
    const TDotGrid grid = DeviceDotGrid(PixelScale());
    // The same character at the same place has the same dots while font,
    // proportional spacing and grid (part of the ground) stay.
    const bool sameDots = painted_.DotColor == colorDotOn_ && painted_.Font == font_
        && painted_.Proportional == proportional_;
    old = now = 0;
    const std::vector<TCell>& cellsBefore = painted_.Cells;
    while (old < cellsBefore.size() || now < cells_.size()) {
        if (now == cells_.size() || (old < cellsBefore.size() && cellsBefore[old].X < cells_[now].X)) {
            restore(cellsBefore[old++].Bounds);
        } else if (old == cellsBefore.size() || cells_[now].X < cellsBefore[old].X) {
            AddDots(cells_[now++], grid, fill);
        } else {
            const TCell &a = cellsBefore[old], &b = cells_[now];
            if (!sameDots || a.Y != b.Y) {
                restore(a.Bounds);
                AddDots(b, grid, fill);
            } else if (a.Code != b.Code) {
                // Another character in the same place: only the dots that go
                // out are put back, a run of them in one piece (between two
                // of a character's dots lies the ground), and the dots that
                // come in are filled. The rows between dots are not touched.
                const TShownDots oldDots = ShownDots(a), newDots = ShownDots(b);
                for (int row = 0; row < dotFont_->CellHeight; ++row) {
                    const uint32_t was = oldDots.Row(row), is = newDots.Row(row);
                    const int dy = a.Y + row * grid.Pitch;
                    for (uint32_t out = was & ~is; out;) {
                        const int first = std::countr_zero(out), run = std::countr_one(out >> first);
                        restore({a.X + first * grid.Pitch, dy, a.X + (first + run - 1) * grid.Pitch + grid.Dot,
                                  dy + grid.Dot});
                        out &= ~uint32_t((uint64_t(1) << (first + run)) - 1);
                    }
                    for (uint32_t in = is & ~was; in; in &= in - 1) {
                        const int dx = a.X + std::countr_zero(in) * grid.Pitch;
                        fill.push_back({dx, dy, dx + grid.Dot, dy + grid.Dot});
                    }
                }
            }
            ++old, ++now;
        }
    }
    canvas.Brush() = TBrush{colorLabBakG_, bsSolid};
    canvas.FillRects(std::span<const TRect>(fill.data(), columns));
    canvas.Brush().Color = colorDotOn_;
    canvas.FillRects(std::span<const TRect>(fill.data() + columns, fill.size() - columns));
    for (const TRect& r : fill)
        note(r);
    return reachesFrame;
}

std::array<QRgb, 3> TDotMatrix::FrameColors() const
{
    return {ColorToQRgb(FrameDarkColor()), ColorToQRgb(frame_.Shadow), ColorToQRgb(frame_.Highlight)};
}

// Every frame line lies on the two outermost pixels of the layout on each
// side; a line a device dot thick may reach one dot further in.
TRect TDotMatrix::InsideFrameLines() const
{
    const TPixelScale& scale = PixelScale();
    const int d = scale.Dot();
    return {scale.Px(2) + d, scale.Px(2) + d, scale.Px(width() - 2) - d, scale.Px(height() - 2) - d};
}

void TDotMatrix::PixelScaleChanged()
{
    Paint();
}

// The frame's lines in device pixels: the classic corners where their pixels begin.
void TDotMatrix::DrawFrame(TCanvas& canvas) const
{
    const TPixelScale& scale = PixelScale();
    auto px = [&](int x, int y) { return scale.Px(TPoint{x, y}); };
    const int w = width(), h = height();
    const TColor dark = FrameDarkColor(), shadow = frame_.Shadow, light = frame_.Highlight;
    canvas.Pen() = TPen{};
    switch (frameStyle_) {
    case fsSimple: Outline(canvas, shadow, px(0, 0), px(w - 1, h - 1)); break;
    case fsLowered:
    case fsRaised:
        Polyline(canvas, frameStyle_ == fsLowered ? dark : light, {px(1, h - 3), px(1, 1), px(w - 2, 1)});
        Polyline(canvas, frameStyle_ == fsLowered ? light : dark,
                 frameStyle_ == fsLowered ? std::initializer_list<TPoint>{px(2, h - 1), px(w - 1, h - 1), px(w - 1, 0)}
                                          : std::initializer_list<TPoint>{px(0, h - 1), px(w - 1, h - 1), px(w - 1, 0)});
        Outline(canvas, shadow, px(0, 0), px(w - 2, h - 2));
        break;
    case fsEmbossed:
    case fsEngraved:
        Outline(canvas, frameStyle_ == fsEmbossed ? shadow : light, px(1, 1), px(w - 1, h - 1));
        Outline(canvas, frameStyle_ == fsEmbossed ? light : shadow, px(0, 0), px(w - 2, h - 2));
        break;
    default: break;
    }
}
