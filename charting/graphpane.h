#pragma once

#include "charting/axisdescription.h"
#include "charting/axisruler.h"
#include "charting/bakgndimg.h"
#include "charting/crosshair.h"
#include "charting/displaylist.h"
#include "charting/itemreplay.h"
#include "charting/jointlayers.h"
#include "charting/layertransforms.h"
#include "charting/qlbtypes.h"
#include "charting/textlabel.h"
#include "platform/bitmap.h"
#include "platform/scaledcontrol.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// A render event: the canvas drawn on and where its (0, 0) lies in the control.
using TRenderEvent = std::function<void(QObject* Sender, TCanvas& Canvas, int Top, int Left)>;

// The mouse buttons held and the modifier keys, as a mouse event reports them.
struct TShiftState {
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Keys;
};
// The mouse over the chart: whether it is inside the data area, and where, in
// the world coordinates of the layer DataLayer.
using TMouseMoveInChartEvent =
    std::function<void(QObject* Sender, bool InChart, TShiftState Shift, double rMousePosX, double rMousePosY)>;
using TCrossHairMoveEvent = std::function<void(QObject* Sender, int WhichCrossHair)>;
using TTextLabelMoveEvent = std::function<void(QObject* Sender, int WhichTextLabel)>;

// The chart control: a display list of drawing commands in world coordinates,
// replayed through the per-layer mappings of 16 layers whenever it paints.
// Its interface (margins, sizes, mouse positions, WorldToPixel) is in the
// layout's pixels; it composes its picture in device pixels at its PixelScale().
class TCustomGraphPane : public TScaledControl {
    Q_OBJECT

public:
    static constexpr int LayerCount = 16;
    static constexpr int CrossHairCount = 4;
    static constexpr int TextLabelCount = 30;
    static constexpr int MaxDataShares = 4;

    explicit TCustomGraphPane(QWidget* parent = nullptr);
    ~TCustomGraphPane() override;

    // Appends (world coordinates; none of them paints). Inline: a dense curve
    // appends an item per point.
    void MoveTo(double X, double Y) { Append(TGraphItem::MoveTo, X, Y, 0, 0); }
    void DrawTo(double X, double Y) { Append(TGraphItem::DrawTo, X, Y, 0, 0); }
    void Line(double X1, double Y1, double X2, double Y2) { Append(TGraphItem::Line, X1, Y1, X2, Y2); }
    void Rectangle(double X1, double Y1, double X2, double Y2) { Append(TGraphItem::Rectangle, X1, Y1, X2, Y2); }
    void Ellipse(double Xc, double Yc, double Rx, double Ry) { Append(TGraphItem::Ellipse, Xc, Yc, Rx, Ry); }
    // Appends `count` draw-tos, the i-th to pointOf(i) (an x, y pair): the items
    // of as many DrawTo calls, appended faster. pointOf is called once for each
    // point, in order; what it appends itself comes after these.
    template <class PointOf>
    void DrawToPoints(int count, PointOf&& pointOf)
    {
        items_.AppendPoints(ItemOf(TGraphItem::DrawTo, 0, 0, 0, 0), count, allocSize_, pointOf);
    }
    // Empties the list and repaints only the data-area background.
    void ClearGraf();
    const TDisplayList& Items() const { return items_; }

    // Painting. A chart paints only once it has been shown, and never while
    // it is loading, suppressed or held; see MayPaint.
    // SuppressPaint is the user's flag, not a counter: False after True paints once at once.
    void SuppressPaint(bool suppress);
    bool PaintSuppressed() const { return suppressed_; }
    // Holds painting back while it lives. Holds nest; when the outermost one
    // ends, the chart paints once if anything asked for a paint meanwhile.
    class TPaintHold {
    public:
        explicit TPaintHold(TCustomGraphPane& chart) : chart_(chart) { ++chart_.paintHolds_; }
        ~TPaintHold();
        TPaintHold(const TPaintHold&) = delete;
        TPaintHold& operator=(const TPaintHold&) = delete;

    private:
        TCustomGraphPane& chart_;
    };
    bool MayPaint() const;

    // The drawing state copied into every appended item.
    TColor DataColor() const { return dataColor_; }
    void SetDataColor(TColor value) { dataColor_ = value; }
    TColor FillColor() const { return fillColor_; }
    void SetFillColor(TColor value) { fillColor_ = value; }
    TPenStyle PenStyle() const { return penStyle_; }
    void SetPenStyle(TPenStyle value) { penStyle_ = value; }
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int value) { lineWidth_ = uint8_t(value); }
    int ClassDefault() const { return classDefault_; }
    // 255 is not a class and is ignored.
    void SetClassDefault(int value);
    int DataLayer = 1;
    bool NoFill = false;

    bool ClassVisible(int itemClass) const { return classVisible_[size_t(itemClass & 0xFF)]; }
    bool LayerVisible(int layer) const { return layer >= 1 && layer <= LayerCount && layerVisible_[size_t(layer - 1)]; }

    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool value) { autoRedraw_ = value; }
    int AllocSize() const { return allocSize_; }
    // Accepts 1 .. 1,000,000; anything else is ignored.
    void SetAllocSize(int value);

    // Shows the items of another chart; see the refusals in the source.
    TCustomGraphPane* UseDataOf() const { return usesDataOf_; }
    void SetUseDataOf(TCustomGraphPane* value);
    const std::vector<TCustomGraphPane*>& DataSharers() const { return sharers_; }

    // Axis descriptions of layers 1 .. 16; a layer outside yields layer 1.
    DIdivaPropsHoriz* ScaleX(int layer) const;
    DIdivaPropsVert* ScaleY(int layer) const;
    TAxisRuler* RulerX(int layer) const;
    TAxisRuler* RulerY(int layer) const;
    TJointLayers* JointLayers() const { return jointLayers_; }
    TCrossHair* CrossHair(int index) const { return crossHairs_[size_t(index - 1)]; }
    TTextLabel* TextLabel(int index) const { return textLabels_[size_t(index - 1)]; }

    // Coordinates and ranges (in the layout's pixels; the picture's device
    // pixels have mappings of their own, computed with these).
    virtual void CalcScaleFactors();
    TPoint WorldToPixel(int Layer, double X, double Y) const { return transforms_.WorldToPixel(Layer, X, Y); }
    TWorldPoint PixelToWorld(int Layer, int px, int py) const { return transforms_.PixelToWorld(Layer, px, py); }
    // Layer 1 .. 16, or 0 for all; other layers and ranges that are not finite are ignored.
    void SetRange(int Layer, double XLow, double YLow, double XHigh, double YHigh);

    int MarginLeft() const { return marginLeft_; }
    int MarginRight() const { return marginRight_; }
    int MarginTop() const { return marginTop_; }
    int MarginBottom() const { return marginBottom_; }
    void SetMarginLeft(int value);
    void SetMarginRight(int value);
    void SetMarginTop(int value);
    void SetMarginBottom(int value);
    int ShadowWidth() const { return shadowWidth_; }
    // Clamped to 0 .. 32.
    void SetShadowWidth(int value);
    bool Isometric() const { return isometric_; }
    void SetIsometric(bool value);
    TrcLayout StandardLayout() const { return standardLayout_; }
    void SetStandardLayout(TrcLayout value);
    // Resizes, raising the size to what margins and shadow need.
    void SetBounds(int left, int top, int width, int height);

    // The data area in control pixels, both ends included.
    int DataRight() const { return width() - marginRight_ - shadowWidth_; }
    int DataBottom() const { return height() - marginBottom_ - shadowWidth_; }

    // Rendering settings: stored, and the chart repaints when AutoRedraw is on.
    TColor ChartColor() const { return chartColor_; }
    void SetChartColor(TColor value) { StoreAndRedraw(chartColor_, value); }
    TColor WindColor() const { return windColor_; }
    void SetWindColor(TColor value) { StoreAndRedraw(windColor_, value); }
    TColor ChartFrameColor() const { return chartFrameColor_; }
    void SetChartFrameColor(TColor value) { StoreAndRedraw(chartFrameColor_, value); }
    TShadowStyle ShadowStyle() const { return shadowStyle_; }
    void SetShadowStyle(TShadowStyle value) { StoreAndRedraw(shadowStyle_, value); }
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor value) { StoreAndRedraw(shadowColor_, value); }
    TColor ShadowBakColor() const { return shadowBakColor_; }
    void SetShadowBakColor(TColor value) { StoreAndRedraw(shadowBakColor_, value); }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value) { StoreAndRedraw(caption_, value); }
    int CaptionPosX() const { return captionPosX_; }
    void SetCaptionPosX(int value) { StoreAndRedraw(captionPosX_, value); }
    int CaptionPosY() const { return captionPosY_; }
    void SetCaptionPosY(int value) { StoreAndRedraw(captionPosY_, value); }
    TAlignment CaptionAlignment() const { return captionAlignment_; }
    void SetCaptionAlignment(TAlignment value) { StoreAndRedraw(captionAlignment_, value); }
    TCaptionAnchorHoriz CaptionAnchorHoriz() const { return captionAnchorHoriz_; }
    void SetCaptionAnchorHoriz(TCaptionAnchorHoriz value) { StoreAndRedraw(captionAnchorHoriz_, value); }
    TCaptionAnchorVert CaptionAnchorVert() const { return captionAnchorVert_; }
    void SetCaptionAnchorVert(TCaptionAnchorVert value) { StoreAndRedraw(captionAnchorVert_, value); }
    TFontStyles TextFontStyle() const { return textFontStyle_; }
    void SetTextFontStyle(TFontStyles value) { StoreAndRedraw(textFontStyle_, value); }
    TTextBkg TextBkStyle() const { return textBkStyle_; }
    void SetTextBkStyle(TTextBkg value) { StoreAndRedraw(textBkStyle_, value); }
    TColor TextBkColor() const { return textBkColor_; }
    void SetTextBkColor(TColor value) { StoreAndRedraw(textBkColor_, value); }
    TAlignment TextAlignment() const { return textAlignment_; }
    void SetTextAlignment(TAlignment value) { StoreAndRedraw(textAlignment_, value); }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value) { StoreAndRedraw(font_, value); }

    // Background and grid.
    TBakGndImg* BackGroundImg() const { return background_; }
    GridStyleType GridStyle() const { return gridStyle_; }
    void SetGridStyle(GridStyleType value) { StoreAndRedraw(gridStyle_, value); }
    TColor GridColor() const { return gridColor_; }
    void SetGridColor(TColor value) { StoreAndRedraw(gridColor_, value); }
    double GridDx() const { return gridDx_; }
    double GridDy() const { return gridDy_; }
    // Steps below -3 are refused: 0 follows the ticks, -1 .. -3 are the logarithmic sequences.
    void SetGridDx(double value);
    void SetGridDy(double value);

    // Moves crosshair Index (1 .. 4) to x and redraws the crosshairs from the
    // last painted data area, without replaying the list, even while painting
    // is suppressed.
    void MoveCrossHairX(int Index, double X);

    // Mouse interaction: what a drag with the left button does, and whether the
    // chart leaves the cursor alone. Only mouse-enabled layers (layer 1) are
    // zoomed and panned; the others follow through the joint layers.
    TMouseActMode MouseAction() const { return mouseAction_; }
    void SetMouseAction(TMouseActMode value);
    bool MouseCursorFixed() const { return mouseCursorFixed_; }
    void SetMouseCursorFixed(bool value) { mouseCursorFixed_ = value; }
    bool MouseEnabledLayer(int layer) const { return layer == 1; }
    // Inside the data area, its frame line included.
    bool InDataArea(int x, int y) const;
    // Whether a zoom window is being dragged, and its corners in control pixels.
    bool ZoomWindowActive() const { return drag_.Window; }
    QRect ZoomWindow() const;

    TMouseMoveInChartEvent OnMouseMoveInChart;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TZoomPanEvent OnZoomPan;
    TCrossHairMoveEvent OnCrossHairMove;
    TTextLabelMoveEvent OnTextLabelMove;

    TRenderEvent OnBeforeRenderData;
    TRenderEvent OnDataRendered;
    TRenderEvent OnScalesRendered;
    DIdivaTickDrawnEvent OnScaleTickDrawn;
    // Told about every polyline the replay draws (runs of draw-to items).
    std::function<void(std::span<const TPoint>)> OnPolylineDrawn;

    // Loading from a form: stored values are set between the two calls.
    void BeginLoading();
    void Loaded();
    bool Loading() const { return loading_; }

    // Composes the control image and shows it; nothing while the control is
    // hidden, loading, or painting is suppressed.
    virtual void Paint();
    int PaintCount() const { return paintCount_; }
    // The composed picture, in device pixels; the render events' canvases and
    // OnPolylineDrawn's points are in device pixels too.
    const TBitmap& ControlBitmap() const { return controlBitmap_; }
    // Both ends of the data area are inside it, hence the + 1; empty, not
    // negative, when the margins fill the control.
    QSize DataAreaSize() const;
    // The data area as last painted (after ClearGraf: its background), without crosshairs.
    QImage DataAreaPicture();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void PixelScaleChanged() override;
    const QImage& Picture() const override { return controlBitmap_.Image(); }
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Repaints when AutoRedraw is on.
    void Redraw();
    template <class T> void StoreAndRedraw(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Redraw();
    }

private:
    // What a drag has recorded: where it started and every layer's ranges then;
    // the zoom window's corners; the crosshair or text label being dragged.
    struct TDragState {
        bool Started = false;
        bool Window = false;
        QPoint Start, Current;
        struct Ranges {
            double XLow, XHigh, YLow, YHigh;
        };
        std::array<Ranges, LayerCount> Recorded{};
        int Index = 1;
    };

    void StartDrag(int x, int y);
    void PanMove(int x, int y);
    void ZoomDragMove(int x, int y);
    void MoveZoomWindow(int x, int y);
    void EndZoomWindow(bool apply);
    void DrawZoomWindow();
    void DragCrossHair(int x, int y, bool starting);
    void DragTextLabel(int x, int y, bool starting);
    // Where a label stands, in the layout's pixels or in device pixels.
    TPoint TextLabelAnchor(const TTextLabel& label, bool device) const;
    int Px(int value) const { return PixelScale().Px(value); }
    // The data area in device pixels of the control, right and bottom exclusive.
    TRect DeviceDataArea() const;
    const TLayerTransforms& DeviceTransforms() const
    {
        return PixelScale().IsOne() ? transforms_ : deviceTransforms_;
    }
    TPoint WorldToDevice(int layer, double x, double y) const { return DeviceTransforms().WorldToPixel(layer, x, y); }
    void UpdateCursor(int x, int y);
    // Every chart of a sharing group holds the same list, so the group sees the
    // item at once.
    void Append(TGraphItem::Kind kind, double x1, double y1, double x2, double y2)
    {
        items_.Append(ItemOf(kind, x1, y1, x2, y2), allocSize_);
    }
    // The item a command makes with the drawing state, put together whole: a
    // shape takes the fill.
    TGraphItem ItemOf(TGraphItem::Kind kind, double x1, double y1, double x2, double y2) const
    {
        const bool shape = kind == TGraphItem::Rectangle || kind == TGraphItem::Ellipse;
        return TGraphItem{.X1 = x1,
                          .Y1 = y1,
                          .X2 = x2,
                          .Y2 = y2,
                          .Color = dataColor_,
                          .FillColor = shape ? fillColor_ : TGraphItem{}.FillColor,
                          .PenStyle = penStyle_,
                          .LineWidth = lineWidth_,
                          .ItemClass = classDefault_,
                          .ItemKind = kind,
                          .Layer = DataLayer,
                          .NoFill = shape && NoFill};
    }
    void LeaveDataOwner();
    bool FrameNeedsDrawing() const;
    uint64_t RulerRevisions() const;
    void FrameStep();
    void DrawShadow(TCanvas& canvas);
    void DrawCaption(TCanvas& canvas);
    bool AttachDataView();
    void BackgroundStep(TCanvas& canvas);
    bool PlainBackground() const;
    void PlainBackground(TCanvas& canvas, int bandTop, int height);
    void DataStep(TCanvas& canvas);
    void SyncDataBitmap();
    void DrawGrid(TCanvas& canvas, int bandTop = 0);
    // The replay of this chart's items: its mapping, first pen and hidden classes and layers.
    TItemReplay ItemReplay() const;
    void DrawTextLabels(TCanvas& canvas);
    bool TextLabelShown(const TTextLabel& label) const;
    bool AnyTextLabelShown() const;
    bool FrameKeptFromBackground(const TCanvas& canvas) const;
    void DrawTextLabel(TCanvas& canvas, const TTextLabel& label);
    bool AnyCrossHairOn() const;
    void CrossHairStep();
    void KeepUnderlay(TRect rect);
    void RestoreUnderlay(QImage& image, TPoint origin);
    void ShowMovedCrossHairs();
    void RedrawCrossHairs();
    void ForwardTickEvents(TAxisRuler* ruler);
    void ResizeDataBitmap();
    void UseScaleOnCanvases();
    void SetMargin(int& margin, int value);
    void AfterGeometryChange();
    QSize MinimumChartSize() const;
    void ApplyIsometric();
    double IsometricHeight(double xSpan) const;
    void SetLayerRange(int layer, double xLow, double yLow, double xHigh, double yHigh);
    void ApplyLayerRange(int layer, double xLow, double yLow, double xHigh, double yHigh);
    void ApplyRange(int layer, double xLow, double xHigh, double yLow, double yHigh);
    void ApplyControllerRange(int layer, TJointLayers::Axis axis);
    // Both return whether a ruler changed.
    bool CopyScaleToRuler(int layer, bool horizontal);
    bool CopyScalesToRulers();
    void AxisChanged();

    TDisplayList items_;
    int allocSize_ = 1000;
    bool autoRedraw_ = true;
    bool suppressed_ = false;
    int paintHolds_ = 0;
    bool paintPending_ = false;
    TColor dataColor_ = clBlack;
    TColor fillColor_ = clSilver;
    TPenStyle penStyle_ = psSolid;
    uint8_t lineWidth_ = 1;
    uint8_t classDefault_ = 0;
    std::array<bool, 256> classVisible_;
    std::array<bool, LayerCount> layerVisible_;

    TCustomGraphPane* usesDataOf_ = nullptr;
    std::vector<TCustomGraphPane*> sharers_;

    std::array<TCrossHair*, CrossHairCount> crossHairs_{};
    std::array<TTextLabel*, TextLabelCount> textLabels_{};
    std::array<DIdivaPropsHoriz*, LayerCount> scalesX_{};
    std::array<DIdivaPropsVert*, LayerCount> scalesY_{};
    std::array<TAxisRuler*, LayerCount> rulersX_{};
    std::array<TAxisRuler*, LayerCount> rulersY_{};
    TJointLayers* jointLayers_ = nullptr;
    TBakGndImg* background_ = nullptr;
    std::unique_ptr<class TImageFileCache> backgroundCache_;
    GridStyleType gridStyle_ = gsNone;
    TColor gridColor_ = clBlack;
    double gridDx_ = 0, gridDy_ = 0;

    TBitmap controlBitmap_;
    // Everything around the data area is drawn again only when something it
    // shows may have changed: a setter (frameStale_), a ruler, or the size.
    bool frameStale_ = true;
    uint64_t frameRulerRevisions_ = 0;
    // The data area is painted straight into the control bitmap through a view
    // of its pixels; the data-area bitmap holds it only when a drawing handler
    // needs a picture of its own, or when DataAreaPicture asks (otherwise the
    // picture lives in the control bitmap: dataBitmapCurrent_ false).
    QImage dataView_;
    TCanvas dataViewCanvas_{&dataView_};
    TBitmap dataBitmap_;
    bool dataBitmapCurrent_ = true;
    // ClearGraf's background, drawn when the data-area bitmap is next needed.
    bool backgroundPending_ = false;
    // The pixels under the crosshairs' lines, kept as each line is drawn, so
    // that moving a crosshair puts back only those, not the whole data area.
    struct TUnderlay {
        TRect Rect;
        std::vector<uint32_t> Pixels;
    };
    std::vector<TUnderlay> underlay_;
    // A crosshair moved while the chart was out of sight.
    bool crossHairsPending_ = false;
    // A crosshair moved while painting was held: shown when the hold ends.
    bool crossHairsHeld_ = false;
    // The picture is of an earlier scale until the next full paint.
    bool pictureScaleStale_ = false;
    TLayerTransforms transforms_;
    // The same mappings onto the picture's device pixels, while the scale is not 1.
    TLayerTransforms deviceTransforms_;
    double aspectX_ = 1, aspectY_ = 1;

    int marginLeft_ = 50, marginRight_ = 10, marginTop_ = 16, marginBottom_ = 32;
    int shadowWidth_ = 0;
    bool isometric_ = false;
    TrcLayout standardLayout_ = rcl_X1Bottom_Y1Left;

    TColor chartColor_ = clWhite;
    TColor windColor_ = clBtnFace;
    TColor chartFrameColor_ = clBlack;
    TShadowStyle shadowStyle_ = ssFlying;
    TColor shadowColor_ = clGrayText;
    TColor shadowBakColor_ = clBtnFace;
    QString caption_;
    int captionPosX_ = 0;
    int captionPosY_ = -15;
    TAlignment captionAlignment_ = taRightJustify;
    TCaptionAnchorHoriz captionAnchorHoriz_ = cahChartRight;
    TCaptionAnchorVert captionAnchorVert_ = cavChartTop;
    TFontStyles textFontStyle_ = 0;
    TTextBkg textBkStyle_ = tbClear;
    TColor textBkColor_ = clWhite;
    TAlignment textAlignment_ = taCenter;
    TFont font_;

    TMouseActMode mouseAction_ = maNone;
    bool mouseCursorFixed_ = true;
    TDragState drag_;

    bool loading_ = false;
    bool shownOnce_ = false;
    int paintCount_ = 0;
};

// The chart as forms use it: the published properties, in their order.
class TGraphPane : public TCustomGraphPane {
    Q_OBJECT
    Q_PROPERTY(int AllocSize READ AllocSize WRITE SetAllocSize)
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE SetAutoRedraw)
    Q_PROPERTY(int ClassDefault READ ClassDefault WRITE SetClassDefault)
    Q_PROPERTY(TColor DataColor READ DataColor WRITE SetDataColor)
    Q_PROPERTY(TColor FillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(Gfx::TPenStyle PenStyle READ PenStyle WRITE SetPenStyle)
    Q_PROPERTY(int LineWidth READ LineWidth WRITE SetLineWidth)
    Q_PROPERTY(TCustomGraphPane* UseDataOf READ UseDataOf WRITE SetUseDataOf)
    Q_PROPERTY(DIdivaPropsHoriz* Scale1X READ Scale1X)
    Q_PROPERTY(DIdivaPropsHoriz* Scale2X READ Scale2X)
    Q_PROPERTY(DIdivaPropsHoriz* Scale3X READ Scale3X)
    Q_PROPERTY(DIdivaPropsHoriz* Scale4X READ Scale4X)
    Q_PROPERTY(DIdivaPropsVert* Scale1Y READ Scale1Y)
    Q_PROPERTY(DIdivaPropsVert* Scale2Y READ Scale2Y)
    Q_PROPERTY(DIdivaPropsVert* Scale3Y READ Scale3Y)
    Q_PROPERTY(DIdivaPropsVert* Scale4Y READ Scale4Y)
    Q_PROPERTY(TJointLayers* JointLayers READ JointLayers)
    Q_PROPERTY(TCrossHair* CrossHair1 READ CrossHair1)
    Q_PROPERTY(TCrossHair* CrossHair2 READ CrossHair2)
    Q_PROPERTY(TCrossHair* CrossHair3 READ CrossHair3)
    Q_PROPERTY(TCrossHair* CrossHair4 READ CrossHair4)
    Q_PROPERTY(int MarginLeft READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(int MarginRight READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(int MarginTop READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(int MarginBottom READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(int LRim READ MarginLeft WRITE SetMarginLeft)
    Q_PROPERTY(int RRim READ MarginRight WRITE SetMarginRight)
    Q_PROPERTY(int TRim READ MarginTop WRITE SetMarginTop)
    Q_PROPERTY(int BRim READ MarginBottom WRITE SetMarginBottom)
    Q_PROPERTY(int ShadowWidth READ ShadowWidth WRITE SetShadowWidth)
    Q_PROPERTY(bool Isometric READ Isometric WRITE SetIsometric)
    Q_PROPERTY(Qlb::TrcLayout StandardLayout READ StandardLayout WRITE SetStandardLayout)
    Q_PROPERTY(TColor ChartColor READ ChartColor WRITE SetChartColor)
    Q_PROPERTY(TColor WindColor READ WindColor WRITE SetWindColor)
    Q_PROPERTY(TColor ChartFrameColor READ ChartFrameColor WRITE SetChartFrameColor)
    Q_PROPERTY(Qlb::TShadowStyle ShadowStyle READ ShadowStyle WRITE SetShadowStyle)
    Q_PROPERTY(TColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(TColor ShadowBakColor READ ShadowBakColor WRITE SetShadowBakColor)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int CaptionPosX READ CaptionPosX WRITE SetCaptionPosX)
    Q_PROPERTY(int CaptionPosY READ CaptionPosY WRITE SetCaptionPosY)
    Q_PROPERTY(Gfx::TAlignment CaptionAlignment READ CaptionAlignment WRITE SetCaptionAlignment)
    Q_PROPERTY(Qlb::TCaptionAnchorHoriz CaptionAnchorHoriz READ CaptionAnchorHoriz WRITE SetCaptionAnchorHoriz)
    Q_PROPERTY(Qlb::TCaptionAnchorVert CaptionAnchorVert READ CaptionAnchorVert WRITE SetCaptionAnchorVert)
    Q_PROPERTY(TFontStyles TextFontStyle READ TextFontStyle WRITE SetTextFontStyle)
    Q_PROPERTY(Qlb::TTextBkg TextBkStyle READ TextBkStyle WRITE SetTextBkStyle)
    Q_PROPERTY(TColor TextBkColor READ TextBkColor WRITE SetTextBkColor)
    Q_PROPERTY(Gfx::TAlignment TextAlignment READ TextAlignment WRITE SetTextAlignment)
    Q_PROPERTY(TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(TBakGndImg* BackGroundImg READ BackGroundImg)
    Q_PROPERTY(Qlb::GridStyleType GridStyle READ GridStyle WRITE SetGridStyle)
    Q_PROPERTY(TColor GridColor READ GridColor WRITE SetGridColor)
    Q_PROPERTY(double GridDx READ GridDx WRITE SetGridDx)
    Q_PROPERTY(double GridDy READ GridDy WRITE SetGridDy)
    Q_PROPERTY(Qlb::TMouseActMode MouseAction READ MouseAction WRITE SetMouseAction)
    Q_PROPERTY(bool MouseCursorFixed READ MouseCursorFixed WRITE SetMouseCursorFixed)

public:
    using TCustomGraphPane::TCustomGraphPane;

    DIdivaPropsHoriz* Scale1X() const { return ScaleX(1); }
    DIdivaPropsHoriz* Scale2X() const { return ScaleX(2); }
    DIdivaPropsHoriz* Scale3X() const { return ScaleX(3); }
    DIdivaPropsHoriz* Scale4X() const { return ScaleX(4); }
    DIdivaPropsVert* Scale1Y() const { return ScaleY(1); }
    DIdivaPropsVert* Scale2Y() const { return ScaleY(2); }
    DIdivaPropsVert* Scale3Y() const { return ScaleY(3); }
    DIdivaPropsVert* Scale4Y() const { return ScaleY(4); }
    TCrossHair* CrossHair1() const { return CrossHair(1); }
    TCrossHair* CrossHair2() const { return CrossHair(2); }
    TCrossHair* CrossHair3() const { return CrossHair(3); }
    TCrossHair* CrossHair4() const { return CrossHair(4); }
};
