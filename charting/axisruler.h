#pragma once

#include "charting/axisstyleproperties.h"
#include "charting/dtlabel.h"
#include "charting/qlbtypes.h"
#include "charting/scalemath.h"
#include "platform/bitmap.h"
#include "platform/graphicstypes.h"
#include "platform/scaledcontrol.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

// Lets a user add marks of their own beside every tick, short ones included:
// the tick's value, and where it meets the base line on the canvas in use.
using DIdivaTickDrawnEvent = std::function<void(QObject* Sender, TCanvas& Canvas, DIdivaType ScaleType,
                                                double CurrentTickPos, int ChartX, int ChartY)>;
using DIdivaRenderedEvent = std::function<void(QObject* Sender, TCanvas& Canvas)>;

// One axis as a control. The same class labels a picture on a form or, embedded
// and given a render target, draws a chart's axes into the chart's image, so
// both kinds of axis look alike.
class TAxisRuler : public TScaledControl, public TAxisStyleProperties<TAxisRuler> {
    Q_OBJECT
    QLB_AXIS_CAPTION_PROPERTIES
    Q_PROPERTY(TColor ColorBackGnd READ ColorBackGnd WRITE SetColorBackGnd)
    Q_PROPERTY(TColor ColorScale READ ColorScale WRITE SetColorScale)
    Q_PROPERTY(Qlb::TColorScheme ColorScheme READ ColorScheme WRITE SetColorScheme)
    Q_PROPERTY(TDTLabel* DateFormat READ DateFormat WRITE SetDateFormat)
    Q_PROPERTY(int DecPlaces READ DecPlaces WRITE SetDecPlaces)
    Q_PROPERTY(TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(Qlb::TFrameStyle FrameStyle READ FrameStyle WRITE SetFrameStyle)
    Q_PROPERTY(Qlb::TFigType LabelType READ LabelType WRITE SetLabelType)
    Q_PROPERTY(bool Logarithmic READ Logarithmic WRITE SetLogarithmic)
    Q_PROPERTY(int MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(int MarginBottom READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(int MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(int MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(int MinTicks READ MinTicks WRITE SetMinTicks)
    Q_PROPERTY(int NumTicks READ NumTicks)
    Q_PROPERTY(double RangeLow READ RangeLow WRITE SetRangeLow)
    Q_PROPERTY(double RangeHigh READ RangeHigh WRITE SetRangeHigh)
    Q_PROPERTY(bool ShortTicks READ ShortTicks WRITE SetShortTicks)
    Q_PROPERTY(bool ShowBaseLine READ ShowBaseLine WRITE SetShowBaseLine)
    Q_PROPERTY(QString ScaleInscript READ ScaleInscript WRITE SetScaleInscript)
    Q_PROPERTY(Qlb::DIdivaType ScaleType READ ScaleType WRITE SetScaleType)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QString UserTickText READ UserTickText WRITE SetUserTickText)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    explicit TAxisRuler(QWidget* parent = nullptr);
    ~TAxisRuler() override;

    TColor ColorBackGnd() const { return colorBackGnd_; }
    TColorScheme ColorScheme() const { return frame_.Scheme; }
    TDTLabel* DateFormat() const { return dateFormat_; }
    TFrameStyle FrameStyle() const { return frameStyle_; }
    int MarginTop() const { return geometry_.MarginTop; }
    int MarginBottom() const { return geometry_.MarginBottom; }
    int MarginLeft() const { return geometry_.MarginLeft; }
    int MarginRight() const { return geometry_.MarginRight; }
    int NumTicks() const { return int(tickList_.size()); }
    bool ShowBaseLine() const { return showBaseLine_; }
    DIdivaType ScaleType() const { return geometry_.ScaleType; }
    bool Transparent() const { return transparent_; }

    void SetColorBackGnd(TColor value);
    // Also sets the frame's shadow and highlight colours from the scheme.
    void SetColorScheme(TColorScheme value);
    // Takes over the settings, never the object: the ruler keeps its own.
    void SetDateFormat(const TDTLabel* value);
    void SetFrameStyle(TFrameStyle value);
    // ftDateTime switches Logarithmic off; ftTime sets DecPlaces to 4.
    void SetLabelType(TFigType value);
    // True is refused (the property stays false) once the ruler has been loaded
    // from a form, unless both range ends are >= 1e-100 and the labels are not
    // calendar dates. A ruler created in code accepts it.
    void SetLogarithmic(bool value);
    // Negative margins become 0.
    void SetMarginTop(int value);
    void SetMarginBottom(int value);
    void SetMarginLeft(int value);
    void SetMarginRight(int value);
    // Clamped to 2 .. 10.
    void SetMinTicks(int value);
    // The two ends are never equal: setting one to the other's value moves the other by 1.
    void SetRangeLow(double value);
    void SetRangeHigh(double value);
    void SetShowBaseLine(bool value);
    void SetScaleType(DIdivaType value);
    void SetTransparent(bool value);
    void SetVisible(bool value);

    // Sets the axis settings as one value. SetStyle applies this ruler's own rules
    // (clamps, distinct ends, the logarithmic refusal) and redraws only when the
    // result differs; it tells whether it did.
    bool SetStyle(const TAxisStyle& value);
    // Where the base line lies: the type and the margins. The size comes from the widget.
    const TScaleGeometry& Geometry() const { return geometry_; }
    bool SetPlacement(DIdivaType type, int marginLeft, int marginRight, int marginTop, int marginBottom);

    TColor FrameDarkColor() const { return clBlack; }
    TColor FrameShadowColor() const { return frame_.Shadow; }
    TColor FrameHighlightColor() const { return frame_.Highlight; }

    // Loading from a form: stored values are set between the two calls; painting
    // and the mapping wait for Loaded.
    void BeginLoading();
    void Loaded();

    void SetBounds(int left, int top, int width, int height);

    // Takes over every setting of another ruler; any other class raises EConvertError.
    void Assign(const QObject* source);

    // The operations a chart drives an embedded ruler with.
    bool PaintLocked() const { return paintLocked_; }
    void SetPaintLock(bool locked);
    void PaintNow();
    // Goes up with every change that may alter the ruler's picture.
    uint64_t Revision() const { return revision_; }
    bool Embedded() const { return embedded_; }
    void SetEmbedded(bool embedded);
    void SetRenderTarget(TCanvas* canvas, int offsetX, int offsetY);
    int ValueToPixel(double value) const;
    // Entry n (1-based) of the tick list of the last paint; 0 outside 1 .. NumTicks.
    double TickValue(int n) const;
    const std::vector<double>& TickList() const { return tickList_; }

    // Composes the ruler at once: into the render target at that canvas's
    // scale, or into the ruler's own image at the ruler's, which the widget
    // then shows.
    void Paint();
    const QImage& Surface() const { return surface_; }
    int PaintCount() const { return paintCount_; }

    DIdivaTickDrawnEvent OnScaleTickDrawn;
    DIdivaRenderedEvent OnBeforeScaleRendered;
    DIdivaRenderedEvent OnAfterScaleRendered;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void PixelScaleChanged() override;
    const QImage& Picture() const override { return surface_; }

private:
    void RecalcMapping();
    void Redraw();
    void SetRangeEnd(double TAxisStyle::*end, double TAxisStyle::*otherEnd, double value);
    TScaleMapping DeviceMapping(const TScaleGeometry& device, const TPixelScale& scale) const;
    void DrawScaleOf(TCanvas& canvas, const TScaleGeometry& device, int offsetX, int offsetY, int base);
    void DrawScaleAndBaseLine(TCanvas& canvas, int offsetX, int offsetY);
    TScaleGeometry CurrentGeometry() const;
    template <class T> void Store(T& field, const T& value, bool recalculate);
    template <class T> void StoreIfChanged(T& field, const T& value, bool recalculate);
    friend class TAxisStyleProperties<TAxisRuler>;
    template <class T> void StoreStyle(T TAxisStyle::*field, const T& value, bool onlyIfChanged)
    {
        if (onlyIfChanged && style_.*field == value)
            return;
        style_.*field = value;
        RecalcMapping();
        Redraw();
    }
    TAxisStyle WithRulerRules(TAxisStyle value) const;

    TDTLabel* dateFormat_; // edits style_.DateFormat
    TColor colorBackGnd_ = clBtnFace;
    TFrameStyle frameStyle_ = fsLowered;
    bool showBaseLine_ = true;
    bool transparent_ = false;

    TFrameScheme frame_;
    TScaleGeometry geometry_{sctXB, 400, 400, 20, 20, 20, 20};
    TScaleMapping mapping_;
    std::vector<double> tickList_;
    TCanvas* renderTarget_ = nullptr;
    int renderOffsetX_ = 0;
    int renderOffsetY_ = 0;
    bool embedded_ = false;
    bool paintLocked_ = true;
    uint64_t revision_ = 0;
    bool loading_ = false;         // between BeginLoading and Loaded
    bool notYetLoaded_ = true;     // until Loaded; a ruler made in code keeps it
    int paintCount_ = 0;

    QImage surface_;
    TCanvas surfaceCanvas_;
    TBitmap opaqueImage_;
};
