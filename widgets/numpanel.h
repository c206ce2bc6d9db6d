#pragma once

#include "charting/qlbtypes.h"
#include "platform/bitmap.h"
#include "platform/graphicstypes.h"
#include "platform/scaledcontrol.h"
#include "widgets/keptpixels.h"
#include "widgets/numpaneltext.h"

#include <QWidget>
#include <functional>

// The last word on the text shown, for a program that formats it its own way.
using TBeforeDisplayEvent = std::function<void(QObject* Sender, QString& Text)>;

// A labelled number: caption, value field and unit in one control, so that a
// window lines up its values without laying out three. Every change repaints
// at once.
class TNumPanel : public TScaledControl {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(Np::TDisplay DisplayType READ DisplayType WRITE SetDisplayType)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_PROPERTY(bool Comma READ Comma WRITE SetComma)
    Q_PROPERTY(bool ForcePlusSign READ ForcePlusSign WRITE SetForcePlusSign)
    Q_PROPERTY(bool Empty READ Empty WRITE SetEmpty)
    Q_PROPERTY(QString OverflowIndicator READ OverflowIndicator WRITE SetOverflowIndicator)
    Q_PROPERTY(QString StateText READ StateText WRITE SetStateText)
    Q_PROPERTY(QString DTFormat READ DTFormat WRITE SetDTFormat)
    Q_PROPERTY(QString LeftText READ LeftText WRITE SetLeftText)
    Q_PROPERTY(QString RightText READ RightText WRITE SetRightText)
    Q_PROPERTY(Gfx::TAlignment LeftTextAlignment READ LeftTextAlignment WRITE SetLeftTextAlignment)
    Q_PROPERTY(Gfx::TAlignment RightTextAlignment READ RightTextAlignment WRITE SetRightTextAlignment)
    Q_PROPERTY(Gfx::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int LeftSpace READ LeftSpace WRITE SetLeftSpace)
    Q_PROPERTY(int LabelWidth READ LabelWidth WRITE SetLabelWidth)
    Q_PROPERTY(TColor ColorLabBakG READ ColorLabBakG WRITE SetColorLabBakG)
    Q_PROPERTY(TColor ColorLabText READ ColorLabText WRITE SetColorLabText)
    Q_PROPERTY(TColor ColorOutBakG READ ColorOutBakG WRITE SetColorOutBakG)
    Q_PROPERTY(TColor ColorOutText READ ColorOutText WRITE SetColorOutText)
    Q_PROPERTY(Qlb::TColorScheme ColorScheme READ ColorScheme WRITE SetColorScheme)
    Q_PROPERTY(Qlb::TFrameStyle FrameStyle READ FrameStyle WRITE SetFrameStyle)
    Q_PROPERTY(TFont Font READ Font WRITE SetFont)

public:
    explicit TNumPanel(QWidget* parent = nullptr);

    double Value() const { return value_; }
    TDisplay DisplayType() const { return format_.DisplayType; }
    int Precision() const { return format_.Precision; }
    bool Comma() const { return format_.Comma; }
    bool ForcePlusSign() const { return format_.ForcePlusSign; }
    bool Empty() const { return empty_; }
    QString OverflowIndicator() const { return format_.OverflowIndicator; }
    QString StateText() const { return format_.StateText; }
    QString DTFormat() const { return format_.DTFormat; }
    QString LeftText() const { return leftText_; }
    QString RightText() const { return rightText_; }
    TAlignment LeftTextAlignment() const { return leftTextAlignment_; }
    TAlignment RightTextAlignment() const { return rightTextAlignment_; }
    TAlignment Alignment() const { return alignment_; }
    int LeftSpace() const { return leftSpace_; }
    int LabelWidth() const { return labelWidth_; }
    TColor ColorLabBakG() const { return colorLabBakG_; }
    TColor ColorLabText() const { return colorLabText_; }
    TColor ColorOutBakG() const { return colorOutBakG_; }
    TColor ColorOutText() const { return colorOutText_; }
    TColorScheme ColorScheme() const { return frame_.Scheme; }
    TFrameStyle FrameStyle() const { return frameStyle_; }
    const TFont& Font() const { return font_; }

    // A value that compares equal, or unordered (NaN), changes nothing.
    void SetValue(double value);
    void SetDisplayType(TDisplay value);
    // Negative values are ignored; above 15 counts as 15.
    void SetPrecision(int value);
    void SetComma(bool value);
    void SetForcePlusSign(bool value);
    void SetEmpty(bool value);
    void SetOverflowIndicator(const QString& value);
    void SetStateText(const QString& value);
    void SetDTFormat(const QString& value);
    void SetLeftText(const QString& value);
    void SetRightText(const QString& value);
    void SetLeftTextAlignment(TAlignment value);
    void SetRightTextAlignment(TAlignment value);
    void SetAlignment(TAlignment value);
    // Negative values are ignored; beyond the control's width counts as the width.
    void SetLeftSpace(int value);
    void SetLabelWidth(int value);
    void SetColorLabBakG(TColor value);
    void SetColorLabText(TColor value);
    void SetColorOutBakG(TColor value);
    void SetColorOutText(TColor value);
    void SetColorScheme(TColorScheme value);
    void SetFrameStyle(TFrameStyle value);
    void SetFont(const TFont& value);

    // Copies the settings of another numeric label (not Comma, ForcePlusSign, DTFormat).
    void Assign(const QObject* source);

    TColor FrameDarkColor() const { return clBlack; }
    TColor FrameShadowColor() const { return frame_.Shadow; }
    TColor FrameHighlightColor() const { return frame_.Highlight; }

    // The text the value field shows after the last paint (empty when Empty).
    QString DisplayedText() const { return displayedText_; }

    void Paint();
    int PaintCount() const { return paintCount_; }
    const TBitmap& Image() const { return image_; }

    TBeforeDisplayEvent OnBeforeDisplay;

protected:
    void PixelScaleChanged() override;
    const QImage& Picture() const override { return image_.Image(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    template <class T> void StoreAndPaint(T& field, const T& value);
    // With `newValueOnly`, only the value has changed since the last paint:
    // what lay under the old value is put back from the last full paint.
    void Paint(bool newValueOnly);
    // The value over the picture, at text top `y`.
    void PaintValue(TCanvas& canvas, int y);
    // The value field's inside, in device pixels: the value never draws beyond it.
    TRect ValueClip() const;
    void DrawValueField(TCanvas& canvas) const;

    double value_ = 0;
    TNumberFormat format_;
    bool empty_ = false;
    QString leftText_;
    QString rightText_;
    TAlignment leftTextAlignment_ = taRightJustify;
    TAlignment rightTextAlignment_ = taLeftJustify;
    TAlignment alignment_ = taCenter;
    int leftSpace_ = 35;
    int labelWidth_ = 80;
    TColor colorLabBakG_ = clBtnFace;
    TColor colorLabText_ = clBlack;
    TColor colorOutBakG_ = clBtnFace;
    TColor colorOutText_ = clBlack;
    TFrameStyle frameStyle_ = fsLowered;
    TFont font_;
    TFrameScheme frame_;

    QString displayedText_;
    TBitmap image_;
    // The picture without the value at the last full paint, its scale and
    // the top of its texts.
    TKeptPixels base_;
    TPixelScale baseScale_;
    int baseTextTop_ = 0;
    int paintCount_ = 0;
};
