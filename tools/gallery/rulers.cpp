/*
 * Renders axis rulers in many configurations into PNG files. Pictures lists RulerPicture entries,
 * each a file name, a widget size and a set-up lambda. WriteRulerPictures builds a fresh
 * TAxisRuler for each entry, resizes it, applies the set-up, paints it and saves its surface.
 * Range and Calendar bundle the common set-up steps.
 */
#include "rulers.h"

#include "charting/axisruler.h"
#include "platform/datetime.h"

#include <QImage>
#include <functional>
#include <vector>

namespace {

struct RulerPicture {
    const char* name;
    QSize size;
    std::function<void(TAxisRuler&)> setUp;
};

TDateTime Date(int year, int month, int day)
{
    TDateTime value = 0;
    TryEncodeDate(year, month, day, value);
    return value;
}

void Range(TAxisRuler& ruler, double low, double high)
{
    ruler.SetRangeLow(low);
    ruler.SetRangeHigh(high);
}

// Switches the labels to date-time format, then sets the range.
void Calendar(TAxisRuler& ruler, double low, double high)
{
    ruler.SetLabelType(ftDateTime);
    Range(ruler, low, high);
}

std::vector<RulerPicture> Pictures()
{
    // Horizontal rulers use wide sizes and vertical ones (sctYL, sctYR) use tall sizes. The
    // calendar pictures get extra width.
    const QSize wide(400, 60), tall(110, 300), calendarWide(500, 70);
    // The calendar spans add fractions of a day to this date. For example, day + 0.25 to day + 0.5
    // is the six-hour window that "ruler-calendar-6h" names, and day + 31 is the month.
    const double day = Date(2006, 3, 5);
    std::vector<RulerPicture> pictures = {
        {"ruler-type-xb", wide, [](TAxisRuler& r) { Range(r, 0, 1000); }},
        {"ruler-type-xt", wide, [](TAxisRuler& r) { r.SetScaleType(sctXT); Range(r, 0, 1000); }},
        {"ruler-type-yl", tall, [](TAxisRuler& r) { r.SetScaleType(sctYL); Range(r, 0, 1000); }},
        {"ruler-type-yr", tall, [](TAxisRuler& r) { r.SetScaleType(sctYR); Range(r, 0, 1000); }},
        {"ruler-linear-0-1", wide, [](TAxisRuler& r) { Range(r, 0, 1); }},
        {"ruler-linear-reversed", wide, [](TAxisRuler& r) { Range(r, 1000, 0); }},
        {"ruler-linear-2000000", wide, [](TAxisRuler& r) { Range(r, 0, 2000000); }},
        {"ruler-linear-negative-yl", tall, [](TAxisRuler& r) { r.SetScaleType(sctYL); Range(r, -20, 0); }},
        {"ruler-log-mint3", wide, [](TAxisRuler& r) { Range(r, 1, 1000); r.SetLogarithmic(true); }},
        {"ruler-log-mint5", wide, [](TAxisRuler& r) { Range(r, 1, 1000); r.SetMinTicks(5); r.SetLogarithmic(true); }},
        {"ruler-log-mint5-yl", tall, [](TAxisRuler& r) {
             r.SetScaleType(sctYL); Range(r, 1, 1000); r.SetMinTicks(5); r.SetLogarithmic(true); }},
        {"ruler-elapsed-7200", wide, [](TAxisRuler& r) { r.SetLabelType(ftTime); Range(r, 0, 7200); }},
        {"ruler-calendar-6h", calendarWide, [day](TAxisRuler& r) { Calendar(r, day + 0.25, day + 0.5); }},
        {"ruler-calendar-1day", calendarWide, [day](TAxisRuler& r) { Calendar(r, day, day + 1); }},
        {"ruler-calendar-1day-yl", QSize(170, 300), [day](TAxisRuler& r) {
             r.SetScaleType(sctYL); Calendar(r, day, day + 1); }},
        {"ruler-calendar-1month", calendarWide, [day](TAxisRuler& r) { Calendar(r, day, day + 31); }},
        {"ruler-calendar-1year", calendarWide, [](TAxisRuler& r) { Calendar(r, Date(2006, 1, 1), Date(2007, 1, 1)); }},
        {"ruler-calendar-10years", calendarWide, [](TAxisRuler& r) { Calendar(r, Date(2000, 1, 1), Date(2010, 1, 1)); }},
        {"ruler-calendar-invalid", wide, [](TAxisRuler& r) { Calendar(r, 10, 5); }},
        {"ruler-calendar-below-1s-yl", tall, [day](TAxisRuler& r) {
             // A span of 1e-7 days is about 0.00864 seconds, which is below one second as the name
             // says.
             r.SetScaleType(sctYL); Calendar(r, day, day + 1e-7); }},
        {"ruler-user-texts", wide, [](TAxisRuler& r) {
             // The range 0..4 with at least 4 ticks lines up with the five texts separated by "|".
             Range(r, 0, 4); r.SetMinTicks(4); r.SetLabelType(ftUserText); r.SetUserTickText("Mon|Tue|Wed|Thu|Fri"); }},
        {"ruler-inscription", wide, [](TAxisRuler& r) { Range(r, 0, 20); r.SetScaleInscript("& m"); }},
        {"ruler-caption", QSize(400, 80), [](TAxisRuler& r) {
             r.SetScaleType(sctXT); Range(r, 0, 100); r.SetCaption("distance [m]"); r.SetCaptionAnchor(uaSclCenter);
             r.SetCaptionPosX(0); r.SetCaptionPosY(26); }},
    };
    // Each frame picture uses the same 0..100 range and wide size, so only the frame style
    // differs.
    const std::pair<const char*, TFrameStyle> frames[] = {
        {"ruler-frame-none", fsNone},     {"ruler-frame-simple", fsSimple},     {"ruler-frame-lowered", fsLowered},
        {"ruler-frame-raised", fsRaised}, {"ruler-frame-embossed", fsEmbossed}, {"ruler-frame-engraved", fsEngraved},
    };
    for (const auto& [name, style] : frames)
        pictures.push_back({name, wide, [style](TAxisRuler& r) { Range(r, 0, 100); r.SetFrameStyle(style); }});
    return pictures;
}

} // namespace

// Each picture gets a new ruler with no parent. It is resized before its set-up and painted before
// its surface is saved. Failed saves are counted, and the loop goes on.
int WriteRulerPictures(const QDir& folder)
{
    int failures = 0;
    for (const RulerPicture& picture : Pictures()) {
        TAxisRuler ruler;
        ruler.resize(picture.size);
        picture.setUp(ruler);
        ruler.Paint();
        if (!ruler.Surface().save(folder.filePath(QString::fromLatin1(picture.name) + ".png")))
            ++failures;
    }
    return failures;
}
