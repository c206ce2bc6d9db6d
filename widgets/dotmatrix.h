#pragma once

#include "charting/qlberrors.h"
#include "charting/qlbtypes.h"
#include "platform/bitmap.h"
#include "platform/events.h"
#include "platform/graphicstypes.h"
#include "platform/scaledcontrol.h"
#include "widgets/dotfont.h"
#include "widgets/keptpixels.h"

#include <QWidget>
#include <QtGui/qrgb.h>
#include <array>
#include <memory>
#include <vector>

class QTimer;

namespace Dm {
Q_NAMESPACE

enum TRDBlockMode : uint8_t { rdbmOff, rdbmOn, rdbmRaster };
Q_ENUM_NS(TRDBlockMode)

enum TRDScrollMode : uint8_t { rdsmOff, rdsmLeft, rdsmRight, rdsmDown, rdsmUp };
Q_ENUM_NS(TRDScrollMode)

} // namespace Dm

using Dm::TRDBlockMode;
using Dm::TRDScrollMode;
using enum Dm::TRDBlockMode;
using enum Dm::TRDScrollMode;

// The error of the display widgets.
class EQLBDotMatrixError : public EQLBError {
public:
    using EQLBError::EQLBError;
};

// A line of text shown as an LED dot-matrix panel: every character a grid of
// square dots, lit ones in one colour, unlit ones in another, optionally
// scrolling in one of four directions. Every change repaints at once.
class TDotMatrix : public TScaledControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int DotSize READ DotSize WRITE SetDotSize)
    Q_PROPERTY(int DotSpacing READ DotSpacing WRITE SetDotSpacing)
    Q_PROPERTY(TColor ColorDotOn READ ColorDotOn WRITE SetColorDotOn)
    Q_PROPERTY(TColor ColorDotOff READ ColorDotOff WRITE SetColorDotOff)
    Q_PROPERTY(TColor ColorLabBakG READ ColorLabBakG WRITE SetColorLabBakG)
    Q_PROPERTY(Qlb::TColorScheme ColorScheme READ ColorScheme WRITE SetColorScheme)
    Q_PROPERTY(Qlb::TFrameStyle FrameStyle READ FrameStyle WRITE SetFrameStyle)
    Q_PROPERTY(Dm::TRDBlockMode CharBlockMode READ CharBlockMode WRITE SetCharBlockMode)
    Q_PROPERTY(bool Proportional READ Proportional WRITE SetProportional)
    Q_PROPERTY(int PosX READ PosX WRITE SetPosX)
    Q_PROPERTY(int PosY READ PosY WRITE SetPosY)
    Q_PROPERTY(bool AutoCenter READ AutoCenter WRITE SetAutoCenter)
    Q_PROPERTY(bool AutoHeight READ AutoHeight WRITE SetAutoHeight)
    Q_PROPERTY(Dm::TRDScrollMode ScrollMode READ ScrollMode WRITE SetScrollMode)
    Q_PROPERTY(int ScrollInterval READ ScrollInterval WRITE SetScrollInterval)
    Q_PROPERTY(int ScrollIncrement READ ScrollIncrement WRITE SetScrollIncrement)
    Q_PROPERTY(bool ScrollLoop READ ScrollLoop WRITE SetScrollLoop)
    Q_PROPERTY(TFont Font READ Font WRITE SetFont)

public:
    explicit TDotMatrix(QWidget* parent = nullptr);
    ~TDotMatrix() override;

    QString Text() const { return text_; }
    int DotSize() const { return dotSize_; }
    int DotSpacing() const { return dotSpacing_; }
    TColor ColorDotOn() const { return colorDotOn_; }
    TColor ColorDotOff() const { return colorDotOff_; }
    TColor ColorLabBakG() const { return colorLabBakG_; }
    TColorScheme ColorScheme() const { return frame_.Scheme; }
    TFrameStyle FrameStyle() const { return frameStyle_; }
    TRDBlockMode CharBlockMode() const { return charBlockMode_; }
    bool Proportional() const { return proportional_; }
    int PosX() const { return posX_; }
    int PosY() const { return posY_; }
    bool AutoCenter() const { return autoCenter_; }
    bool AutoHeight() const { return autoHeight_; }
    TRDScrollMode ScrollMode() const { return scrollMode_; }
    int ScrollInterval() const { return scrollInterval_; }
    int ScrollIncrement() const { return scrollIncrement_; }
    bool ScrollLoop() const { return scrollLoop_; }
    const TFont& Font() const { return font_; }

    // Setters store a changed value and repaint at once.
    void SetText(const QString& value);
    // Kept in 1 .. 32.
    void SetDotSize(int value);
    // Kept in 0 .. 3.
    void SetDotSpacing(int value);
    void SetColorDotOn(TColor value);
    void SetColorDotOff(TColor value);
    void SetColorLabBakG(TColor value);
    void SetColorScheme(TColorScheme value);
    void SetFrameStyle(TFrameStyle value);
    void SetCharBlockMode(TRDBlockMode value);
    void SetProportional(bool value);
    void SetPosX(int value);
    void SetPosY(int value);
    // On: keeps the text centred; off: puts it back at PosX 1.
    void SetAutoCenter(bool value);
    void SetAutoHeight(bool value);
    void SetScrollMode(TRDScrollMode value);
    // At least 10 milliseconds.
    void SetScrollInterval(int value);
    // Never 0; a negative value counts as its absolute value.
    void SetScrollIncrement(int value);
    // Repaints on every call, changed or not.
    void SetScrollLoop(bool value);
    void SetFont(const TFont& value);
    void SetOnScrollTimer(TNotifyEvent handler);

    // Copies frame, text and colours of another dot matrix and repaints.
    void Assign(const QObject* source);

    TColor FrameDarkColor() const { return clBlack; }
    TColor FrameShadowColor() const { return frame_.Shadow; }
    TColor FrameHighlightColor() const { return frame_.Highlight; }
    int ScrollOffsetX() const { return scrollOffsetX_; }
    int ScrollOffsetY() const { return scrollOffsetY_; }
    bool ScrollRunning() const { return scrollRunning_; }
    bool TimerActive() const;
    const TDotFont& DotFont() const { return *dotFont_; }

    // Pixel width of a text in the current font and dot pitch.
    int TextWidthOf(const QString& text) const;
    // The width of the text as last painted.
    int TextWidthPx() const { return textWidthPx_; }

    // One step of scrolling, as the timer does it.
    void ScrollStep();

    // Composes the picture at PixelScale(): device pixels, every dot a square
    // of whole device pixels.
    void Paint();
    int PaintCount() const { return paintCount_; }
    const TBitmap& Image() const { return image_; }

    TNotifyEvent OnScrollLoopRestart;
    const TNotifyEvent& OnScrollTimer() const { return onScrollTimer_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void PixelScaleChanged() override;
    const QImage& Picture() const override { return image_.Image(); }

private:
    struct TDotGrid {
        int Pitch, Spacing, Dot;
    };
    int Pitch() const { return dotSize_ + dotSpacing_; }
    // The dot columns a character shows, and its advance in columns: its
    // columns and one blank one.
    struct TGlyphColumns {
        int First, Last;
        int Advance() const { return Last - First + 2; }
    };
    TGlyphColumns GlyphColumns(uint8_t code) const;
    TDotGrid DeviceDotGrid(const TPixelScale& scale) const;
    // What lies under the dots of a paint whose text starts at (x0, y0): the
    // box in the ground colour and, in the block modes, the grid between the dots.
    struct TGroundLayout {
        TRect Box;
        int Width, Height, Pitch, Spacing, PhaseX, PhaseY;
        TColor Fill, Background;
        bool Blocks;
        TFrameStyle Frame;
        std::array<int, 14> Key() const;
    };
    TGroundLayout GroundLayout(int x0, int y0) const;
    static void DrawGround(TCanvas& canvas, const TGroundLayout& ground, std::vector<TRect>& rects);
    void PaintGround(TCanvas& canvas, const TGroundLayout& ground);
    const TKeptPixels* KeptGround(const std::array<int, 14>& key) const;
    // One character of a paint: its place, its code and the box around its dots.
    struct TCell {
        int X, Y;
        uint8_t Code;
        TRect Bounds;
    };
    // The blank columns and characters of the text starting at (x0, y0).
    bool CollectCells(int x0, int y0);
    void AddDots(const TCell& cell, const TDotGrid& grid, std::vector<TRect>& dots) const;
    // The dots AddDots draws in the rows of a character: bit k of a row is its k-th column.
    struct TShownDots {
        const std::array<uint32_t, 32>* Rows;
        int First;
        uint32_t Mask;
        uint32_t Row(int row) const { return ((*Rows)[size_t(row)] >> First) & Mask; }
    };
    TShownDots ShownDots(const TCell& cell) const;
    // Draws over the last paint only what differs from it; true when any of
    // that reaches the frame's lines.
    bool RedrawChanged(TCanvas& canvas, const TKeptPixels& ground);
    // The frame's colours as drawn now (a system colour follows the palette).
    std::array<QRgb, 3> FrameColors() const;
    // The inside that no frame line reaches, in device pixels.
    TRect InsideFrameLines() const;
    // The dot columns a text takes, its gaps between characters included.
    int TextColumns(const QString& text) const;
    int FrameInset() const;
    void Recenter();
    void FitHeight();
    void RestartTimer();
    template <class T> void StoreAndPaint(T& field, const T& value);
    void DrawFrame(TCanvas& canvas) const;

    QString text_ = QStringLiteral("Text");
    int dotSize_ = 3;
    int dotSpacing_ = 1;
    TColor colorDotOn_ = clLime;
    TColor colorDotOff_ = 0x404040;
    TColor colorLabBakG_ = clBlack;
    TFrameStyle frameStyle_ = fsLowered;
    TRDBlockMode charBlockMode_ = rdbmOn;
    bool proportional_ = true;
    int posX_ = 1;
    int posY_ = 1;
    bool autoCenter_ = false;
    bool autoHeight_ = false;
    TRDScrollMode scrollMode_ = rdsmOff;
    int scrollInterval_ = 100;
    int scrollIncrement_ = 1;
    bool scrollLoop_ = true;
    TFont font_{QStringLiteral("default"), 11, 0, clWindowText};
    TNotifyEvent onScrollTimer_;

    TFrameScheme frame_;
    int scrollOffsetX_ = 0;
    int scrollOffsetY_ = 0;
    int textWidthPx_ = 0;
    bool scrollRunning_ = false;
    std::unique_ptr<TDotFont> dotFont_;
    QTimer* timer_ = nullptr;
    TBitmap image_;
    // The rectangles of one paint: blank columns, dots (or what is to be
    // filled), the grid's gaps.
    std::vector<TRect> background_, dots_, gaps_;
    std::vector<TCell> cells_;
    // What the last paint drew and over which ground: a paint over the same
    // kept ground puts back only what changed instead of the whole picture.
    struct TPainted {
        std::vector<TRect> Background;
        std::vector<TCell> Cells;
        std::array<int, 14> Ground{};
        TPixelScale Scale;
        TColor DotColor = 0;
        std::array<QRgb, 3> FrameColors{};
        TFont Font;
        bool Proportional = false;
        bool Ordered = false;
    };
    TPainted painted_;
    // What lies under the dots (the ground colour and the grid between the
    // dots) for the last few placements of the grid, kept while the display's
    // looks stay: a new value then costs its dots, not the whole picture.
    // With each, whether it covers every pixel (else it is not kept).
    struct TGround {
        std::array<int, 14> Key{};
        TKeptPixels Picture;
    };
    std::array<TGround, 4> grounds_;
    std::array<std::pair<std::array<int, 14>, bool>, 4> coverage_{};
    size_t nextGround_ = 0;
    int paintCount_ = 0;
};
