/*
 * Tests THTMLViewer as an info panel: links are reported through OnHotSpotClick and listed rather
 * than followed, hovered links turn red, and palette, scroll bars and interaction flags are fixed.
 * Most tests load HTML into a TPanel of the main window's panel size, grab it, and count pixels of
 * one pure colour to prove what was or was not drawn. Other tests check that only image files are
 * read, each decoded once within TPanelDocument's byte budget, and that images and CSS lengths are
 * laid out within the panel. Documents beyond the size or complexity bounds fall back to plain
 * text, and a normal document loaded afterwards shows as rich text again.
 */
#include "html/htmlviewer.h"
#include "html/paneldocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextImageFormat>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Walks every fragment of every block and returns the foreground colour of the first fragment
// whose text equals the given text exactly. A default, invalid QColor comes back when no fragment
// matches.
QColor ColorOfText(const THTMLViewer& viewer, const QString& text)
{
    for (QTextBlock block = viewer.document()->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().text() == text)
                return fragment.fragment().charFormat().foreground().color();
    return {};
}

TEST(HTMLViewerTest, ReportsLinksInsteadOfFollowingThem)
{
    THTMLViewer viewer;
    viewer.LoadFromString("<p>See <a href=\"https://example.org/more\">more</a> and <a href=\"b.html\">b</a></p>");
    QStringList clicked;
    viewer.OnHotSpotClick = [&](QObject* sender, const QString& target, bool& handled) {
        EXPECT_EQ(sender, &viewer);
        clicked << target;
        handled = true;
    };
    // Emitting anchorClicked directly stands in for a mouse click on the first link, so the
    // handler must see that link's exact target.
    emit viewer.anchorClicked(QUrl("https://example.org/more"));
    EXPECT_EQ(clicked, QStringList{"https://example.org/more"});
    EXPECT_TRUE(viewer.toPlainText().startsWith("See more")) << "the document stays";
    // No backward history means the viewer did not navigate anywhere, even though the link was an
    // absolute web address.
    EXPECT_FALSE(viewer.isBackwardAvailable());
}

TEST(HTMLViewerTest, LinksTurnRedUnderTheMouse)
{
    THTMLViewer viewer;
    viewer.LoadFromString("<p><a href=\"a.html\">first</a> <a href=\"b.html\">second</a></p>");
    // Emitting highlighted with an href acts as hovering. Only the anchor with that href is
    // painted pure red, and moving to the other link restores the first.
    emit viewer.highlighted(QUrl("a.html"));
    EXPECT_EQ(ColorOfText(viewer, "first"), QColor(255, 0, 0));
    EXPECT_NE(ColorOfText(viewer, "second"), QColor(255, 0, 0));
    emit viewer.highlighted(QUrl("b.html"));
    EXPECT_NE(ColorOfText(viewer, "first"), QColor(255, 0, 0));
    EXPECT_EQ(ColorOfText(viewer, "second"), QColor(255, 0, 0));
    // An empty URL means the mouse left all links, and the viewer then reports no hovered link.
    emit viewer.highlighted(QUrl());
    EXPECT_TRUE(viewer.HoveredLink().isEmpty());
}

// The links in reading order, one for each anchor however it is formatted
// inside; a new document has new links.
TEST(HTMLViewerTest, FindsTheDocumentsLinks)
{
    THTMLViewer viewer;
    viewer.LoadFromString("<p>See <a href=\"https://a.example/\">more <b>of</b> it</a>, <a href=\"b.html\">b</a> "
                          "and <a name=\"here\">no link</a></p>");
    // The anchor with only a name and no href is not a link, so three anchors give two links.
    ASSERT_EQ(viewer.Links().size(), 2);
    EXPECT_EQ(viewer.Links()[0].Target, "https://a.example/");
    EXPECT_EQ(viewer.Links()[0].Text, "more of it");
    // Start and End are character offsets into the plain text with End exclusive, so mid(Start,
    // End - Start) returns the whole link text, including the part inside the nested b.
    EXPECT_EQ(viewer.toPlainText().mid(viewer.Links()[0].Start, viewer.Links()[0].End - viewer.Links()[0].Start), "more of it");
    EXPECT_EQ(viewer.Links()[1].Target, "b.html");
    EXPECT_EQ(viewer.FocusedLink(), -1);
    viewer.LoadFromString("<p>none</p>");
    EXPECT_TRUE(viewer.Links().isEmpty());
}

TEST(HTMLViewerTest, PanelSettings)
{
    THTMLViewer viewer;
    // The base colour (255, 255, 225) is a pale yellow background.
    EXPECT_EQ(viewer.palette().color(QPalette::Base), QColor(255, 255, 225)) << "info background";
    EXPECT_EQ(viewer.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(viewer.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(viewer.textInteractionFlags(), Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard)
        << "links by mouse and keyboard, no text selection";
    // With openLinks off, QTextBrowser leaves navigation to the OnHotSpotClick handler instead of
    // loading the target itself.
    EXPECT_FALSE(viewer.openLinks());
    EXPECT_EQ(viewer.document()->defaultFont().family(), "Liberation Sans");
}

// Compares only the red, green and blue bytes by masking with 0xffffff, so the alpha byte of a
// grabbed pixel cannot spoil a match.
int CountPixels(const QImage& picture, QRgb color)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) & 0xffffff) == (color & 0xffffff);
    return count;
}

// Writes a picture filled with one colour under the given name in the folder and returns its path.
// QImage::save picks the file format from the name's suffix.
QString SavePicture(const QTemporaryDir& folder, const char* name, QSize size, QColor color)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    picture.save(folder.filePath(name));
    return folder.filePath(name);
}

// The main window's panel.
struct TPanel : THTMLViewer {
    // 608 by 71 pixels is the size the main window gives its panel, so the grabbed shots measure
    // what a user would see.
    TPanel() { resize(608, 71); }
    QImage Shot() { return grab().toImage(); }
};

// A style sheet, an import, a background: nothing but the pictures of images
// is ever read, not by the panel and not by Qt's own fall-backs; a pipe, a
// device or a kernel file named as an image shows nothing and blocks nothing.
TEST(HTMLViewerTest, NothingButImagesIsLoaded)
{
    QTemporaryDir folder;
    const QString red = SavePicture(folder, "red.png", {8, 8}, Qt::red);
    QFile sheet(folder.filePath("green.css"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("p, td, body { color: #00ff00; background-color: #00ff00 }");
    sheet.close();
    // A named pipe opened for reading waits until a writer appears, so any attempt to read it as
    // an image would hang the test rather than fail it.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("fifo")).constData(), 0600), 0);
    const QString documents[] = {
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1/green.css\"></head><body><p>text</p></body></html>",
        "<style>@import url(%1/green.css);</style><p>text</p>",
        "<body background=\"%1/red.png\"><p>text</p></body>",
        "<table background=\"%1/red.png\" width=\"100%\"><tr><td background=\"%1/red.png\">cell</td></tr></table>",
        "<p style=\"background-image: url(%1/red.png)\">text</p>",
        "<img src=\"%1/fifo\"><img src=\"/dev/zero\"><img src=\"/proc/self/mem\"><img src=\"%1/green.css\">text",
        "<img src=\"http://example.org/red.png\"><img src=\"data:image/png;base64,iVBORw0KGgo=\">text",
    };
    TPanel panel;
    for (const QString& document : documents) {
        // Every %1 becomes the temporary folder, so the style sheet, background and pipe
        // references point at the files made above.
        panel.LoadFromString(QString(document).replace("%1", folder.path()));
        const QImage shot = panel.Shot();
        // A red pixel would mean a background picture was drawn, and a green pixel would mean the
        // style sheet's colours were applied.
        EXPECT_EQ(CountPixels(shot, qRgb(255, 0, 0)), 0) << document.toStdString();
        EXPECT_EQ(CountPixels(shot, qRgb(0, 255, 0)), 0) << document.toStdString();
        // None of these documents falls back to plain text, so the empty counts come from the rich
        // layout itself.
        EXPECT_FALSE(panel.ShownAsPlainText());
    }
    // An 8 by 8 red picture as a plain image must give exactly 64 red pixels. This shows that
    // image loading works, so the zeros above are not caused by a broken loader.
    panel.LoadFromString(QStringLiteral("<img src=\"%1\">").arg(red));
    EXPECT_EQ(CountPixels(panel.Shot(), qRgb(255, 0, 0)), 64) << "an image's picture shows";
    // Even when asked directly for the style sheet file, loadResource returns an invalid value.
    EXPECT_FALSE(panel.loadResource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(sheet.fileName())).isValid());
}

// The pictures of one document together stay within the budget, each file is
// decoded once however many names and references it has, and a picture beyond
// the budget shows as nothing.
TEST(HTMLViewerTest, PicturesAreDecodedOnceWithinTheBudget)
{
    QTemporaryDir folder;
    const int side = 2900; // two of these exceed the budget
    // Two 2900 by 2900 pictures at 4 bytes per pixel need 67,280,000 bytes. The assertion keeps
    // this above MaxImageBytes so the blue picture is always the one left out.
    ASSERT_GT(2 * qint64(side) * side * 4, TPanelDocument::MaxImageBytes);
    SavePicture(folder, "red.png", {side, side}, Qt::red);
    SavePicture(folder, "blue.png", {side, side}, Qt::blue);
    SavePicture(folder, "green.png", {100, 100}, Qt::green);
    // A hard link gives the green file a second name. Together with "./green.png", one file is
    // reached under three different paths.
    ASSERT_EQ(link(QFile::encodeName(folder.filePath("green.png")).constData(),
                   QFile::encodeName(folder.filePath("also-green.png")).constData()),
              0);
    TPanel panel;
    // Repeating the row 20 times makes 100 references: 20 to red, 60 to the green file and 20 to
    // blue, each scaled to 40 by 40.
    panel.LoadFromString(QStringLiteral("<img src=\"%1/red.png\" width=40 height=40><img src=\"%1/green.png\" width=40 "
                                        "height=40><img src=\"%1/./green.png\" width=40 height=40><img "
                                        "src=\"%1/also-green.png\" width=40 height=40><img src=\"%1/blue.png\" width=40 "
                                        "height=40>")
                             .arg(folder.path())
                             .repeated(20));
    const QImage shot = panel.Shot();
    // More than one 40 by 40 area is red, so red is shown in several places although it is decoded
    // only once.
    EXPECT_GT(CountPixels(shot, qRgb(255, 0, 0)), 40 * 40);
    // More than three 40 by 40 areas are green, so all three names of the green file show its
    // picture.
    EXPECT_GT(CountPixels(shot, qRgb(0, 255, 0)), 3 * 40 * 40);
    EXPECT_EQ(CountPixels(shot, qRgb(0, 0, 255)), 0) << "beyond the budget";
    // Worked out: red costs 2900 × 2900 × 4 = 33,640,000 bytes, and green adds 100 × 100 × 4 =
    // 40,000. The total of 33,680,000 holds only if the shared green file is decoded once and blue
    // never.
    EXPECT_EQ(panel.PanelDocument()->DecodedBytes(), (qint64(side) * side + 100 * 100) * 4) << "each file decoded once";
}

// However large an image says it is, it is laid out no larger than the panel,
// in its proportions; so no attribute or style makes the layout unbounded.
TEST(HTMLViewerTest, ImagesFitIntoThePanel)
{
    QTemporaryDir folder;
    const QString small = SavePicture(folder, "small.png", {20, 10}, Qt::red);
    TPanel panel;
    // room is the panel's contents area less 8 pixels in each direction, and the expected sizes
    // below are given in terms of it.
    const QSize room = panel.contentsRect().size() - QSize(8, 8);
    // Each case pairs an image tag with the size its format must end up with. For example, the 20
    // by 10 picture asked to be 200 wide is capped at room.height() in height, and its 2:1
    // proportion makes it room.height() * 2 wide.
    const struct {
        QString html;
        QSize shown;
    } cases[] = {
        {"<img height=8400000 src=x><br>x", {room.height(), room.height()}},
        {"<img width=30000 height=30000 src=/nonexistent>", {room.height(), room.height()}},
        {"<img style=\"width: 90000px; height: 900px\" src=x>", {1, 1}},
        {"<img src=\"" + small + "\">", {20, 10}},
        {"<img src=\"" + small + "\" width=200>", {room.height() * 2, room.height()}},
        {"<img src=\"" + small + "\" height=5>", {10, 5}},
        {"<img src=\"" + small + "\" width=-5 height=nan>", {0, 0}},
        {"<img src=\"" + small + "\" width=1e300 height=1e300>", {room.height(), room.height()}},
        {"<img src=\"" + small + "\" align=left width=100000 height=1>", {room.width(), 0}},
    };
    for (const auto& c : cases) {
        panel.LoadFromString(c.html);
        QStringList sizes;
        for (QTextBlock block = panel.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                    // Width and height come from the image format after loading, so the check sees
                    // the size the layout uses and not the attributes as written.
                    EXPECT_EQ(QSize(qRound(image.width()), qRound(image.height())), c.shown) << c.html.toStdString();
                    sizes << c.html;
                }
        // Each case holds exactly one image fragment, so exactly one size was checked.
        EXPECT_EQ(sizes.size(), 1) << c.html.toStdString();
        // Grabbing the panel also lays out and paints each case, not only its formats.
        panel.Shot();
    }
}

// No length a text gives (margins, paddings, indents, spacings, line heights,
// font sizes, borders, widths) is larger than the panel can show: Qt's layout
// never ends once positions pass about 2^23 pixels. The laid-out document stays
// small, whatever the lengths.
TEST(HTMLViewerTest, NoLengthReachesBeyondThePanel)
{
    // 8400000 is just above 2^23 = 8388608, the point past which the layout would never end.
    const QString huge = "8400000";
    const QString texts[] = {
        "x<p style=\"margin-top:%1px\">y</p><p>z</p>",
        "x<p style=\"margin-bottom:%1px\">y</p><p>z</p>",
        "x<p style=\"margin-left:%1px; text-indent:%1px\">y</p><p>z</p>",
        "x<p style=\"padding-top:%1px\">y</p><table><tr><td>z</td></tr></table>",
        "x<p style=\"line-height:%1px\">y<br>y</p><p>z</p>",
        "x<p style=\"line-height:%1%\">y<br>y</p><p>z</p>",
        "x<p style=\"letter-spacing:%1px; word-spacing:%1px\">y y y</p>",
        "x<span style=\"font-size:%1px\">y</span><p>z</p>",
        "x<span style=\"font-size:%1pt\">y</span><p>z</p>",
        "x<p style=\"-qt-block-indent:%1\">y</p><ul style=\"-qt-list-indent:%1\"><li>z</ul>",
        "x<table cellspacing=%1 cellpadding=%1 border=%1 width=%1><tr><td width=%1>z</td></tr></table><p>w</p>",
        "x<table style=\"margin-top:%1px\" width=%1%><tr><td style=\"padding:%1px\">z</td></tr></table><p>w</p>",
        "x<hr width=%1><p>z</p>",
        "x<span style=\"vertical-align:super; font-size:%1px\">y</span>",
    };
    TPanel panel;
    for (const QString& text : texts) {
        panel.LoadFromString(QString(text).replace("%1", huge));
        EXPECT_FALSE(panel.ShownAsPlainText()) << text.toStdString();
        const QSizeF size = panel.document()->size();
        // 1 << 16 is 65536 pixels, far below any of the lengths the texts ask for.
        EXPECT_LT(size.width(), 1 << 16) << text.toStdString();
        EXPECT_LT(size.height(), 1 << 16) << text.toStdString();
        panel.Shot();
    }
}

// A document too large or too complex for a timely layout is shown as its
// plain text: beyond the size, the nesting of its elements (hidden closers in
// comments do not count, inline elements do), their number, the nesting of
// tables (those the parser adds too) or the number of frames.
TEST(HTMLViewerTest, DocumentsBeyondTheBoundsShowAsPlainText)
{
    // Wraps the inside text in depth levels of table, row and cell, so the table nesting equals
    // depth exactly.
    auto nested = [](int depth, const QString& inside = "deep") {
        return QString("<table><tr><td>").repeated(depth) + inside + QString("</td></tr></table>").repeated(depth);
    };
    const struct {
        QString html;
        bool plain;
    } cases[] = {
        {nested(THTMLViewer::MaxTableDepth), false},
        {nested(THTMLViewer::MaxTableDepth + 1), true},
        {QString("<table><tr><td><!--</table>-->").repeated(16) + "x" + QString("</td></tr></table>").repeated(16), true},
        {QString("<b>").repeated(THTMLViewer::MaxNestingDepth) + "bold", false},
        {QString("<b>").repeated(5000) + "bold", true},
        {QString("<script>") + QString("<i>").repeated(100) + "</script>x", true},
        {QString("<td></tr><b>").repeated(THTMLViewer::MaxTableDepth + 1) + "x", true},
        {QString("x<br>").repeated(THTMLViewer::MaxElements), false},
        {QString("x<br>").repeated(THTMLViewer::MaxElements + 1), true},
        {QString("<img src=x align=left>").repeated(THTMLViewer::MaxFrames + 1), true},
        {"<p>" + QString(THTMLViewer::MaxDocumentSize, 'x') + "</p>", true},
    };
    TPanel panel;
    for (const auto& c : cases) {
        // The cases run in one panel one after another, so each load must also reset the plain
        // text state left by the case before.
        panel.LoadFromString(c.html);
        EXPECT_EQ(panel.ShownAsPlainText(), c.plain) << c.html.left(60).toStdString();
        if (c.plain) {
            // The plain view shows the document's text and not its source, so no tag character is
            // left.
            EXPECT_FALSE(panel.toPlainText().contains('<'));
        }
        panel.Shot();
    }
    // The last case is MaxDocumentSize + 7 characters long. Keeping the first MaxDocumentSize and
    // dropping the three-character "<p>" leaves MaxDocumentSize - 3 x's.
    EXPECT_EQ(panel.toPlainText().size(), THTMLViewer::MaxDocumentSize - 3) << "cut to the bound, markup gone";
    // After a plain text fallback, a small normal document shows as rich text again, with its
    // markup applied and not shown.
    panel.LoadFromString("<p>back to <b>normal</b></p>");
    EXPECT_FALSE(panel.ShownAsPlainText());
    EXPECT_EQ(panel.toPlainText(), "back to normal");
}

} // namespace
