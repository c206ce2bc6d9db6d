/*
 * Declares the published setting enumerations in the Qt namespace Qlb and lifts each type and its
 * value names into the global scope. It also declares the zoom-and-pan callback type and the frame
 * colours that a colour scheme selects. TFrameScheme::Set is the single place that switches a
 * scheme's shadow and highlight colours, by way of FrameColorsOf.
 */
#pragma once

#include "platform/color.h"

#include <QtCore/qobjectdefs.h>
#include <cstdint>
#include <functional>

// A forward declaration is enough here, because TZoomPanEvent only passes a pointer.
class QObject;

// The enumerations of the charting library's published settings. They live in a
// Qt namespace so that properties can use them; the using-declarations at the
// end make the value names (csBWG, fsLowered, chVert ...) usable unqualified.
namespace Qlb {
// Q_NAMESPACE must come before the Q_ENUM_NS lines, which register each enum with Qt's meta-object
// system so that properties can convert values to and from their names.
Q_NAMESPACE

enum TBkgFill : uint8_t { bfSimple, bfStretch, bfTile };
// Each enum has a one-byte underlying type, and its values count up from 0 in the order written,
// so inserting or moving a name renumbers every later name.
Q_ENUM_NS(TBkgFill)

enum TColorScheme : uint8_t { csBWG, csSystem };
Q_ENUM_NS(TColorScheme)

enum TFigType : uint8_t { ftNoFigs, ftNum, ftTime, ftDateTime, ftUserText };
Q_ENUM_NS(TFigType)

enum DIdivaType : uint8_t { sctXB, sctXT, sctYL, sctYR };
// In the scale code, sctXB and sctXT are the horizontal scales and sctYL and sctYR the vertical
// ones. Ticks of sctXT and sctYL point toward larger coordinates, and ticks of the other two point
// toward smaller ones.
Q_ENUM_NS(DIdivaType)

enum TVerticalAlignment : uint8_t { vaTop, vaCenter, vaBottom };
Q_ENUM_NS(TVerticalAlignment)

enum TYearLength : uint8_t { ylNone, ylYY, ylYYYY };
Q_ENUM_NS(TYearLength)

enum TDateOrder : uint8_t { doMMDDYY, doDDMMYY, doYYMMDD };
Q_ENUM_NS(TDateOrder)

enum TDateForTime : uint8_t { dtNone, dtOnePerChart, dtOnePerDay, dtAllTicks };
Q_ENUM_NS(TDateForTime)

enum TShadowStyle : uint8_t { ssFlying, ssBox };
Q_ENUM_NS(TShadowStyle)

enum TFrameStyle : uint8_t { fsNone, fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved };
Q_ENUM_NS(TFrameStyle)

enum TTimeFormat : uint8_t { tfHHMMSS, tfHHhMM, tfAMPM };
Q_ENUM_NS(TTimeFormat)

enum TCrossHMode : uint8_t { chOff, chHoriz, chVert, chBoth };
Q_ENUM_NS(TCrossHMode)

enum TTxtLblAttachMode : uint8_t { tlamNone, tlamXOnly, tlamYOnly, tlamBoth };
Q_ENUM_NS(TTxtLblAttachMode)

enum TTxtLblMode : uint8_t { tlOff, tlsimple, tlBox, tlUnderline, tlShadow };
Q_ENUM_NS(TTxtLblMode)

enum TMouseActMode : uint8_t {
    maNone, maPan, maPanHoriz, maPanVert, maRubberBand, maZoom, maZoomWind, maZoomWindPos,
    maZoomDrag, maDragCrossH, maDragLabel, maRotate, maRotAndZoom, maRotXOnly, maRotZOnly
};
Q_ENUM_NS(TMouseActMode)

enum DIdivaUnitAnchor : uint8_t { uaSclTopLft, uaSclCenter, uaSclBotRgt };
// DrawCaption anchors the caption at the start margin for uaSclTopLft, at the middle for
// uaSclCenter, and at the end margin for any other value.
Q_ENUM_NS(DIdivaUnitAnchor)

enum DIdivaLocationHoriz : uint8_t { slTop, slBottom };
Q_ENUM_NS(DIdivaLocationHoriz)

enum DIdivaLocationVert : uint8_t { slLeft, slRight };
Q_ENUM_NS(DIdivaLocationVert)

enum TrcLayout : uint8_t {
    rcl_X1Bottom_Y1Left, rcl_X1Bottom_Y2Left, rcl_X1Bottom_Y3Left, rcl_X1Bottom_Y4Left,
    rcl_X1Bottom_Y2Both, rcl_X2Bottom_Y2Left, rcl_X2Both_Y2Both
};
Q_ENUM_NS(TrcLayout)

enum TCaptionAnchorHoriz : uint8_t { cahControlLeft, cahChartLeft, cahChartCenter, cahChartRight, cahControlRight };
Q_ENUM_NS(TCaptionAnchorHoriz)

enum TCaptionAnchorVert : uint8_t { cavControlTop, cavChartTop, cavChartCenter, cavChartBottom, cavControlBottom };
Q_ENUM_NS(TCaptionAnchorVert)

enum TTextBkg : uint8_t { tbClear, tbSolid };
Q_ENUM_NS(TTextBkg)

enum TBGAreaMode : uint8_t { bamNone, bamLeft, bamRight, bamTop, bamBottom, bamVStripe, bamHStripe, bamRect };
Q_ENUM_NS(TBGAreaMode)

enum GridStyleType : uint8_t {
    gsNone, gsPoints, gsVertLines, gsHorizLines, gsLines, gsHorizDotLines, gsVertDotLines, gsDotLines
};
Q_ENUM_NS(GridStyleType)

} // namespace Qlb

using Qlb::DIdivaType;
using Qlb::DIdivaUnitAnchor;
using Qlb::TBkgFill;
using Qlb::TColorScheme;
using Qlb::TCrossHMode;
using Qlb::TDateForTime;
using Qlb::TDateOrder;
using Qlb::TFigType;
using Qlb::TFrameStyle;
using Qlb::TMouseActMode;
using Qlb::TShadowStyle;
using Qlb::TTimeFormat;
using Qlb::TTxtLblAttachMode;
using Qlb::TTxtLblMode;
using Qlb::TVerticalAlignment;
using Qlb::TYearLength;
using Qlb::DIdivaLocationHoriz;
using Qlb::DIdivaLocationVert;
using Qlb::TCaptionAnchorHoriz;
using Qlb::TCaptionAnchorVert;
using Qlb::TrcLayout;
using Qlb::TTextBkg;
using enum Qlb::DIdivaLocationHoriz;
using enum Qlb::DIdivaLocationVert;
using enum Qlb::TrcLayout;
using enum Qlb::TCaptionAnchorHoriz;
using enum Qlb::TCaptionAnchorVert;
using enum Qlb::TTextBkg;
using Qlb::GridStyleType;
using Qlb::TBGAreaMode;
using enum Qlb::GridStyleType;
using enum Qlb::TBGAreaMode;
using enum Qlb::TBkgFill;
using enum Qlb::TColorScheme;
using enum Qlb::TFigType;
using enum Qlb::DIdivaType;
using enum Qlb::TVerticalAlignment;
using enum Qlb::TYearLength;
using enum Qlb::TDateOrder;
using enum Qlb::TDateForTime;
using enum Qlb::TShadowStyle;
using enum Qlb::TFrameStyle;
using enum Qlb::TTimeFormat;
using enum Qlb::TCrossHMode;
using enum Qlb::TTxtLblAttachMode;
using enum Qlb::TTxtLblMode;
using enum Qlb::TMouseActMode;
using enum Qlb::DIdivaUnitAnchor;

// A chart's zoom or pan notification.
using TZoomPanEvent = std::function<void(QObject* Sender)>;

// The four colours of a 3-D frame and the one of a simple frame, by colour scheme.
struct TFrameColors {
    TColor Dark;
    TColor Shadow;
    TColor Face;
    TColor Highlight;
};

// Both schemes share the black dark edge and the silver face. Only the shadow and highlight
// colours differ.
constexpr TFrameColors FrameColorsOf(TColorScheme scheme)
{
    // csSystem takes the system button colours, and every other scheme gets fixed gray and white.
    return scheme == csSystem
        ? TFrameColors{clBlack, clBtnShadow, clSilver, clBtnHighlight}
        : TFrameColors{clBlack, clGray, clSilver, clWhite};
}

// A control's colour scheme with the shadow and highlight colours it gives its frame.
struct TFrameScheme {
    // These defaults equal the shadow and highlight that FrameColorsOf(csBWG) gives, so a new
    // TFrameScheme is consistent without a call to Set.
    TColorScheme Scheme = csBWG;
    TColor Shadow = clGray;
    TColor Highlight = clWhite;

    // Takes the scheme's colours; false, changing nothing, when it is the scheme already.
    bool Set(TColorScheme scheme)
    {
        // Returning false on the same scheme lets the caller tell whether any colour changed.
        if (scheme == Scheme)
            return false;
        Scheme = scheme;
        // Only Shadow and Highlight are kept, and Dark and Face are not stored.
        const TFrameColors colors = FrameColorsOf(scheme);
        Shadow = colors.Shadow;
        Highlight = colors.Highlight;
        return true;
    }
};
