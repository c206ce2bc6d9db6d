/*
 * Clamps, in place, the numeric, length, pen and tab-stop properties of a QTextFormat to bounds
 * derived from a room size. TBounder wraps the format and the room, offers one method per kind of
 * property value, and records in changed_ whether any call altered the format. BoundFormat runs it
 * over fixed lists of properties and returns that flag. Absent properties stay absent, and values
 * within bounds are not rewritten. Non-numbers are cleared, and NaN lengths and tab positions
 * become 0.
 */
#include "html/formatbounds.h"

#include <QFont>
#include <QPen>
#include <QTextFormat>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

class TBounder {
public:
    // Holds a reference, so the format must outlive the bounder.
    TBounder(QTextFormat& format, QSizeF room) : format_(format), room_(room) {}

    // A number within [low, high]; one that is not a number goes.
    void Number(int property, qreal low, qreal high)
    {
        if (!format_.hasProperty(property))
            return;
        const QVariant value = format_.property(property);
        bool isNumber = false;
        const qreal number = value.toDouble(&isNumber);
        if (!isNumber || std::isnan(number)) {
            format_.clearProperty(property);
            changed_ = true;
            return;
        }
        const qreal bounded = std::clamp(number, low, high);
        // An exact comparison, so an in-range value is left as it is, its type included.
        if (bounded == number)
            return;
        // Keeps an int-typed property an int, because Qt's intProperty returns 0 for any value not
        // stored as int.
        if (value.typeId() == QMetaType::Int)
            format_.setProperty(property, int(bounded));
        else
            format_.setProperty(property, bounded);
        changed_ = true;
    }
    // Margins and indents may be negative, so the range is symmetric: a room 600 wide gives [-600,
    // 600].
    void Width(int property) { Number(property, -room_.width(), room_.width()); }
    void Height(int property) { Number(property, -room_.height(), room_.height()); }

    QTextLength Length(QTextLength length, qreal room) const
    {
        // The negated comparison is also true for NaN, which becomes 0. Variable lengths pass
        // through untouched.
        if (length.type() == QTextLength::FixedLength && !(std::abs(length.rawValue()) <= room))
            return QTextLength(QTextLength::FixedLength, std::isnan(length.rawValue()) ? 0 : std::clamp(length.rawValue(), -room, room));
        // Only a percentage beyond ±100 is moved into [0, 100]: -250 becomes 0, while -50 stays.
        if (length.type() == QTextLength::PercentageLength && !(std::abs(length.rawValue()) <= 100))
            return QTextLength(QTextLength::PercentageLength, std::isnan(length.rawValue()) ? 0 : std::clamp(length.rawValue(), qreal(0), qreal(100)));
        return length;
    }
    void Length(int property, qreal room)
    {
        if (!format_.hasProperty(property))
            return;
        const QTextLength length = format_.lengthProperty(property);
        const QTextLength bounded = Length(length, room);
        if (bounded != length) {
            format_.setProperty(property, bounded);
            changed_ = true;
        }
    }
    void Lengths(int property, qreal room)
    {
        if (!format_.hasProperty(property))
            return;
        QList<QTextLength> lengths = format_.lengthVectorProperty(property);
        bool changed = false;
        for (QTextLength& length : lengths) {
            const QTextLength bounded = Length(length, room);
            // Every entry is bounded, but the property is rewritten once, and only if some entry
            // changed.
            changed = changed || bounded != length;
            length = bounded;
        }
        if (changed) {
            format_.setProperty(property, lengths);
            changed_ = true;
        }
    }
    void Pen(int property)
    {
        if (!format_.hasProperty(property))
            return;
        QPen pen = format_.penProperty(property);
        // A NaN width fails this comparison too, and is set to the room's height.
        if (pen.widthF() <= room_.height())
            return;
        pen.setWidthF(room_.height());
        format_.setProperty(property, pen);
        changed_ = true;
    }
    void Tabs()
    {
        if (!format_.hasProperty(QTextFormat::TabPositions))
            return;
        const QList<QVariant> tabs = format_.property(QTextFormat::TabPositions).toList();
        QList<QVariant> bounded;
        for (const QVariant& tab : tabs) {
            QTextOption::Tab stop = tab.value<QTextOption::Tab>();
            // Tab positions are bounded to [0, width] rather than the symmetric range, and NaN
            // becomes 0.
            stop.position = std::isnan(stop.position) ? 0 : std::clamp(stop.position, qreal(0), room_.width());
            bounded.append(QVariant::fromValue(stop));
        }
        // Rewrites the property only when some position moved, so changed_ stays false for
        // in-range stops.
        if (bounded != tabs) {
            format_.setProperty(QTextFormat::TabPositions, bounded);
            changed_ = true;
        }
    }
    void Remove(int property)
    {
        if (format_.hasProperty(property)) {
            format_.clearProperty(property);
            changed_ = true;
        }
    }

    bool Changed() const { return changed_; }

private:
    QTextFormat& format_;
    const QSizeF room_;
    bool changed_ = false;
};

// An indent level is this many pixels in Qt's layout.
constexpr qreal IndentWidth = 40;

} // namespace

bool BoundFormat(QTextFormat& format, QSizeF room)
{
    // The room is at least 1 by 1, so every upper bound below is at least its lower bound, as
    // std::clamp requires. A room of 0 by 0 would give FontPointSize the range [1, 0].
    room = room.expandedTo(QSizeF(1, 1));
    TBounder bound(format, room);
    for (const int property : {QTextFormat::BlockLeftMargin, QTextFormat::BlockRightMargin, QTextFormat::TextIndent,
                               QTextFormat::FrameLeftMargin, QTextFormat::FrameRightMargin, QTextFormat::TableCellLeftPadding,
                               QTextFormat::TableCellRightPadding, QTextFormat::TableCellLeftBorder,
                               QTextFormat::TableCellRightBorder})
        bound.Width(property);
    for (const int property : {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin, QTextFormat::FrameTopMargin,
                               QTextFormat::FrameBottomMargin, QTextFormat::FrameMargin, QTextFormat::FrameBorder,
                               QTextFormat::FramePadding, QTextFormat::TableCellSpacing, QTextFormat::TableCellPadding,
                               QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                               QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
                               QTextFormat::FontWordSpacing})
        bound.Height(property);
    // Glyphs no taller than the panel.
    bound.Number(QTextFormat::FontPointSize, 1, room.height());
    bound.Number(QTextFormat::FontPixelSize, 1, room.height());
    // The letter-spacing type decides the unit: either a percentage of normal spacing, capped at
    // 400, or an absolute spacing bounded like a vertical length.
    if (format.intProperty(QTextFormat::FontLetterSpacingType) == QFont::PercentageSpacing)
        bound.Number(QTextFormat::FontLetterSpacing, 0, 400);
    else
        bound.Height(QTextFormat::FontLetterSpacing);
    // A proportional line height is a percentage capped at 200; the other types hold a length
    // bounded by the room's height.
    if (format.intProperty(QTextFormat::LineHeightType) == QTextBlockFormat::ProportionalHeight)
        bound.Number(QTextFormat::LineHeight, 0, 200);
    else
        bound.Height(QTextFormat::LineHeight);
    // Shifts of the baseline, in percent of the font's height.
    for (const int property : {QTextFormat::TextBaselineOffset, QTextFormat::TextSuperScriptBaseline,
                               QTextFormat::TextSubScriptBaseline})
        bound.Number(property, -100, 100);
    // Counts indent levels, not pixels: a room 500 wide allows floor(500 / 40) = 12 levels.
    bound.Number(QTextFormat::BlockIndent, 0, std::floor(room.width() / IndentWidth));
    // List indents may be negative, within the same count of levels in either direction.
    bound.Number(QTextFormat::ListIndent, -std::floor(room.width() / IndentWidth), std::floor(room.width() / IndentWidth));
    bound.Length(QTextFormat::FrameWidth, room.width());
    bound.Length(QTextFormat::BlockTrailingHorizontalRulerWidth, room.width());
    // A fixed frame height is bounded by the room's height, and widths by its width.
    bound.Length(QTextFormat::FrameHeight, room.height());
    bound.Lengths(QTextFormat::TableColumnWidthConstraints, room.width());
    bound.Pen(QTextFormat::OutlinePen);
    bound.Pen(QTextFormat::TextOutline);
    bound.Tabs();
    // Removed outright whenever present, whatever its value.
    bound.Remove(QTextFormat::BackgroundImageUrl);
    return bound.Changed();
}
