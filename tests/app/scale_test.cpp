#include "app/aboutbox.h"
#include "app/mainfrm.h"
#include "charting/graphpane.h"
#include "widgets/dotfont.h"
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"

#include <QImage>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

// The program's pictures at a scale (--scale), looked at from the outside: the
// PNG files of a real process, compared with those at 100 %.
namespace {

QImage Picture(const QStringList& arguments)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("picture.png");
    QStringList all = arguments;
    all.insert(1, file);
    EXPECT_EQ(QProcess::execute(QStringLiteral(QUADRILO_BINARY), all), 0) << all.join(' ').toStdString();
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

QRect Scaled(const QRect& r, int s)
{
    return {r.x() * s, r.y() * s, r.width() * s, r.height() * s};
}

// The runs of one colour along a line of pixels: where each begins and ends.
struct TRun {
    QRgb colour;
    int begin, end;
};

std::vector<TRun> RunsAlong(const QImage& image, QPoint from, QPoint step, int count)
{
    std::vector<TRun> runs;
    for (int i = 0; i < count; ++i) {
        const QRgb colour = image.pixel(from + step * i);
        if (runs.empty() || runs.back().colour != colour)
            runs.push_back({colour, i, i + 1});
        else
            runs.back().end = i + 1;
    }
    return runs;
}

// Boxes and lines in the right place: along a row (or a column) of the picture
// at 100 %, and along the same line of the picture at s times the size, the
// same colours follow each other, and each begins and ends within one device
// pixel of s times where it does at 100 %.
std::string LinesAlike(const QImage& small, const QImage& large, QPoint from, QPoint step, int count, int s)
{
    const std::vector<TRun> expected = RunsAlong(small, from, step, count);
    const std::vector<TRun> drawn = RunsAlong(large, from * s, step, count * s);
    const QString where = QStringLiteral("along %1 pixels from %2,%3: ").arg(count).arg(from.x()).arg(from.y());
    if (drawn.size() != expected.size())
        return (where + QStringLiteral("%1 runs of colour at 100 %, %2 at the scale").arg(expected.size()).arg(drawn.size()))
            .toStdString();
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].colour != expected[i].colour || std::abs(drawn[i].begin - s * expected[i].begin) > 1
            || std::abs(drawn[i].end - s * expected[i].end) > 1)
            return (where + QStringLiteral("run %1 from %2 to %3 at the scale, from %4 to %5 at 100 %")
                                .arg(i).arg(drawn[i].begin).arg(drawn[i].end).arg(expected[i].begin).arg(expected[i].end))
                .toStdString();
    return {};
}

// Curves in the right place: every pixel of the colour in the region of the
// picture at s times the size lies within `reach` device pixels of one in the
// s-times enlargement of the picture at 100 %, and the other way round. A curve
// at 100 % is itself up to half a pixel off (a step of a nearly level curve
// comes a pixel early or late), so that the two may be s device pixels apart.
std::string CurveAlike(const QImage& small, const QImage& large, const QRect& region, QRgb colour, int s)
{
    const QRect area = Scaled(region, s);
    const int reach = s;
    auto near = [&](int x, int y, bool inLarge) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint p(x + dx, y + dy);
                if (area.contains(p) && (inLarge ? small.pixel(p.x() / s, p.y() / s) : large.pixel(p)) == colour)
                    return true;
            }
        return false;
    };
    int pixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool drawn = large.pixel(x, y) == colour, expected = small.pixel(x / s, y / s) == colour;
            pixels += drawn;
            if ((drawn && !near(x, y, true)) || (expected && !near(x, y, false)))
                return QStringLiteral("the curve at %1,%2 is further off").arg(x).arg(y).toStdString();
        }
    return pixels > 0 ? std::string() : std::string("no curve");
}

// Aligned 2 x 2 blocks of more than one colour: an enlargement has none.
int MixedBlocks(const QImage& image, const QRect& region)
{
    int mixed = 0;
    for (int y = region.top() & ~1; y + 1 <= region.bottom(); y += 2)
        for (int x = region.left() & ~1; x + 1 <= region.right(); x += 2) {
            const QRgb a = image.pixel(x, y);
            mixed += image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a || image.pixel(x + 1, y + 1) != a;
        }
    return mixed;
}

// Reads the text of a dot-matrix display from its picture: the dots (lit or
// unlit) are found as runs of columns and rows, every dot a square of the same
// size; characters are runs of dot columns between blank ones, matched against
// the built-in font's glyphs.
QString ReadDisplay(const QImage& image, const QRect& region, QRgb on, QRgb off, QString& why)
{
    auto isDot = [&](int x, int y) { return image.pixel(x, y) == on || image.pixel(x, y) == off; };
    struct Run {
        int start, length;
    };
    auto runs = [&](bool columns) {
        std::vector<Run> found;
        const int count = columns ? region.width() : region.height();
        int start = -1;
        for (int i = 0; i <= count; ++i) {
            bool any = false;
            for (int j = 0; i < count && j < (columns ? region.height() : region.width()) && !any; ++j)
                any = columns ? isDot(region.left() + i, region.top() + j) : isDot(region.left() + j, region.top() + i);
            if (any && start < 0)
                start = i;
            if (!any && start >= 0) {
                found.push_back({start, i - start});
                start = -1;
            }
        }
        return found;
    };
    const std::vector<Run> columns = runs(true), rows = runs(false);
    if (columns.size() < 3 || rows.size() < 12) {
        why = "no dot grid";
        return {};
    }
    // Dots cut by the frame aside, every dot is a square of one size.
    const int dot = columns[1].length;
    for (const std::vector<Run>* list : {&columns, &rows})
        for (size_t i = 1; i + 1 < list->size(); ++i)
            if ((*list)[i].length != dot)
                why = QStringLiteral("a dot %1 pixels across among dots of %2").arg((*list)[i].length).arg(dot);
    // Characters: dot columns more than one dot apart start a new one.
    const TDotFont font = BuiltInDotFont();
    QString text;
    size_t first = 0;
    for (size_t i = 1; i <= columns.size(); ++i) {
        if (i < columns.size() && columns[i].start - columns[i - 1].start < 2 * dot)
            continue;
        // The lit dots of columns first .. i - 1, against every glyph at every row offset.
        const int width = int(i - first);
        auto lit = [&](int column, int row) {
            const QPoint centre(region.left() + columns[first + size_t(column)].start + dot / 2,
                                region.top() + rows[size_t(row)].start + dot / 2);
            return image.pixel(centre) == on;
        };
        QChar match;
        for (const char c : QByteArray("0123456789.-")) {
            const uint8_t code = uint8_t(c);
            if (font.RightCol[code] - font.LeftCol[code] + 1 != width)
                continue;
            for (int offset = 0; offset + font.CellHeight <= int(rows.size()) && match.isNull(); ++offset) {
                bool same = true;
                for (int row = 0; row < font.CellHeight && same; ++row)
                    for (int column = 0; column < width && same; ++column)
                        same = lit(column, offset + row)
                            == bool(font.Rows[code][size_t(row)] & (1u << (font.LeftCol[code] + column)));
                if (same)
                    match = QLatin1Char(c);
            }
        }
        text += match.isNull() ? QChar('?') : match;
        first = i;
    }
    // The blank columns at both ends are no characters.
    while (text.startsWith('?'))
        text.remove(0, 1);
    while (text.endsWith('?'))
        text.chop(1);
    return text;
}

// The window laid out as the program lays it out, for the places of its controls.
class ScaledPictureTest : public testing::Test {
protected:
    ScaledPictureTest() : form(&about) { form.show(); }

    QRect Place(QWidget* control, const QRect& inside) const
    {
        return inside.translated(control->mapTo(&form, QPoint(0, 0)));
    }
    // Rows across the chart from outside its frame to outside it: through the
    // guides at the top of the data area, through the slices' sides at its
    // bottom and through the x axis's ticks.
    struct TScanLine {
        QPoint from, step;
        int count;
    };
    std::vector<TScanLine> ChartLines(TGraphPane* chart) const
    {
        const QPoint origin = chart->mapTo(&form, QPoint(0, 0));
        const int left = chart->MarginLeft(), right = chart->DataRight(), bottom = chart->DataBottom();
        std::vector<TScanLine> lines;
        for (int y : {chart->MarginTop() + 3, bottom - 3, bottom + 3})
            lines.push_back({origin + QPoint(left - 2, y), {1, 0}, right - left + 4});
        return lines;
    }
    // The inside of the data area, clear of its frame.
    QRect Inside(TGraphPane* chart) const
    {
        return Place(chart, QRect(QPoint(chart->MarginLeft() + 3, chart->MarginTop() + 3),
                                  QPoint(chart->DataRight() - 3, chart->DataBottom() - 3)));
    }
    // The x axis's labels.
    QRect ChartLabels(TGraphPane* chart) const
    {
        return Place(chart, QRect(QPoint(chart->MarginLeft() - 10, chart->DataBottom() + 7),
                                  QPoint(chart->DataRight() + 10, chart->DataBottom() + 22)));
    }

    TFrmAbout about;
    TForm1 form;
};

TEST_F(ScaledPictureTest, AtTwiceTheSizeLinesLieWhereTheyDidAndTextAndDotsAreSharp)
{
    struct Case {
        QStringList arguments;
        TGraphPane* chart;
        QRgb curve;
        const char* area;
    };
    const Case cases[] = {
        {{"--snapshot", "--function", "1", "--width", "50"}, form.RC1, qRgb(0, 0, 255), "432.5"},
        {{"--snapshot", "--function", "3", "--width", "7"}, form.RC1, qRgb(0, 0, 255), "2513.3"},
        {{"--snapshot", "--function", "4", "--width", "133", "--tab", "2"}, form.RCErr, qRgb(255, 0, 0), "6421.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QImage small = Picture(c.arguments);
        const QImage large = Picture(c.arguments + QStringList{"--scale", "2"});
        ASSERT_EQ(large.size(), small.size() * 2);
        if (c.chart == form.RC1) {
            for (const TScanLine& line : ChartLines(c.chart))
                EXPECT_EQ(LinesAlike(small, large, line.from, line.step, line.count, 2), "");
        }
        EXPECT_EQ(CurveAlike(small, large, Inside(c.chart), c.curve, 2), "");
        const QRect labels = ChartLabels(c.chart);
        ASSERT_GT(MixedBlocks(small, labels), 0) << "labels at 100 %";
        EXPECT_GT(MixedBlocks(large, Scaled(labels, 2)), 10) << "the labels are drawn at twice the size, not enlarged";

        for (int s : {1, 2}) {
            const QImage& picture = s == 1 ? small : large;
            QString why;
            const QRect area = Scaled(Place(form.RLArea, form.RLArea->rect()), s);
            EXPECT_EQ(ReadDisplay(picture, area, qRgb(0, 255, 0), qRgb(0x40, 0x40, 0x40), why), c.area) << s;
            EXPECT_EQ(why, QString()) << s;
        }
    }
}

TEST_F(ScaledPictureTest, AtOneAndAHalfStrokesAreEvenAndDotsWhole)
{
    const QImage picture = Picture({"--snapshot", "--scale", "1.5"});
    ASSERT_EQ(picture.size(), QSize(1094, 932));
    // Every tick of the x axis and every side of the data frame is two pixels thick.
    const QRect data = Place(form.RC1, QRect(QPoint(form.RC1->MarginLeft(), form.RC1->MarginTop()),
                                             QPoint(form.RC1->DataRight(), form.RC1->DataBottom())));
    const int tickRow = qRound((data.bottom() + 2) * 1.5);
    std::vector<int> thickness;
    for (int x = qRound(data.left() * 1.5) - 2, run = 0; x < qRound(data.right() * 1.5) + 4; ++x) {
        const bool black = picture.pixel(x, tickRow) == qRgb(0, 0, 0);
        if (black)
            ++run;
        else if (run > 0)
            thickness.push_back(run), run = 0;
    }
    EXPECT_EQ(thickness.size(), 21u) << "the ticks at every 50";
    EXPECT_EQ(std::set<int>(thickness.begin(), thickness.end()), std::set<int>{2});
    QString why;
    EXPECT_EQ(ReadDisplay(picture, QRect(Place(form.RLSoll, form.RLSoll->rect()).topLeft() * 1.5,
                                         form.RLSoll->size() * 1.5),
                          qRgb(255, 255, 0), qRgb(0, 0, 128), why),
              "450.0");
    EXPECT_EQ(why, QString());
}

TEST_F(ScaledPictureTest, TheAboutBoxAndBadScales)
{
    const QImage small = Picture({"--about-snapshot"});
    const QImage large = Picture({"--about-snapshot", "--scale", "2.5"});
    EXPECT_EQ(large.size(), small.size() * 5 / 2);
    EXPECT_EQ(large.dotsPerMeterX(), qRound(small.dotsPerMeterX() * 2.5)) << "it prints at the same size";
    for (const char* scale : {"0.5", "4.01", "5", "-2", "nan", "inf", "2x", "1,5", "", "1e0"})
        EXPECT_EQ(QProcess::execute(QStringLiteral(QUADRILO_BINARY), {"--snapshot", "x.png", "--scale", scale}), 2)
            << scale;
    EXPECT_EQ(QProcess::execute(QStringLiteral(QUADRILO_BINARY), {"--table", "1", "--scale", "2"}), 2);
}

} // namespace
