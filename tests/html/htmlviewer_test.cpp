#include "html/htmlviewer.h"

#include "platform/imagefile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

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
    emit viewer.anchorClicked(QUrl("https://example.org/more"));
    EXPECT_EQ(clicked, QStringList{"https://example.org/more"});
    EXPECT_TRUE(viewer.toPlainText().startsWith("See more")) << "the document stays";
    EXPECT_FALSE(viewer.isBackwardAvailable());
}

TEST(HTMLViewerTest, LinksTurnRedUnderTheMouse)
{
    THTMLViewer viewer;
    viewer.LoadFromString("<p><a href=\"a.html\">first</a> <a href=\"b.html\">second</a></p>");
    emit viewer.highlighted(QUrl("a.html"));
    EXPECT_EQ(ColorOfText(viewer, "first"), QColor(255, 0, 0));
    EXPECT_NE(ColorOfText(viewer, "second"), QColor(255, 0, 0));
    emit viewer.highlighted(QUrl("b.html"));
    EXPECT_NE(ColorOfText(viewer, "first"), QColor(255, 0, 0));
    EXPECT_EQ(ColorOfText(viewer, "second"), QColor(255, 0, 0));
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
    ASSERT_EQ(viewer.Links().size(), 2);
    EXPECT_EQ(viewer.Links()[0].Target, "https://a.example/");
    EXPECT_EQ(viewer.Links()[0].Text, "more of it");
    EXPECT_EQ(viewer.toPlainText().mid(viewer.Links()[0].Start, viewer.Links()[0].End - viewer.Links()[0].Start), "more of it");
    EXPECT_EQ(viewer.Links()[1].Target, "b.html");
    EXPECT_EQ(viewer.FocusedLink(), -1);
    viewer.LoadFromString("<p>none</p>");
    EXPECT_TRUE(viewer.Links().isEmpty());
}

TEST(HTMLViewerTest, PanelSettings)
{
    THTMLViewer viewer;
    EXPECT_EQ(viewer.palette().color(QPalette::Base), QColor(255, 255, 225)) << "info background";
    EXPECT_EQ(viewer.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(viewer.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(viewer.textInteractionFlags(), Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard)
        << "links by mouse and keyboard, no text selection";
    EXPECT_FALSE(viewer.openLinks());
    EXPECT_EQ(viewer.document()->defaultFont().family(), "Liberation Sans");
}

// Images come from regular files below the size limit only: a device, a pipe
// or a huge file is never read, and the panel goes on.
TEST(HTMLViewerTest, ImagesOnlyFromSmallRegularFiles)
{
    QTemporaryDir folder;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(folder.filePath("ok.png"));
    const QByteArray fifo = QFile::encodeName(folder.filePath("fifo.png"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    QFile big(folder.filePath("big.png"));
    big.open(QIODevice::WriteOnly);
    big.resize(MaxImageFileSize + 1);
    big.close();
    THTMLViewer viewer;
    QElapsedTimer timer;
    timer.start();
    for (const QString& source : {QString("/dev/zero"), QString::fromLocal8Bit(fifo), folder.filePath("big.png"),
                                  QString("http://example.org/a.png")}) {
        EXPECT_FALSE(viewer.loadResource(QTextDocument::ImageResource, QUrl::fromUserInput(source)).isValid())
            << source.toStdString();
        viewer.LoadFromString(QStringLiteral("<p><img src=\"%1\">text</p>").arg(source));
    }
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(viewer.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(folder.filePath("ok.png"))).isValid());
    EXPECT_FALSE(viewer.loadResource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile("/dev/zero")).isValid());
}

// A document too large or nested too deeply for a timely layout is shown as its plain text.
TEST(HTMLViewerTest, DocumentsBeyondTheBoundsShowAsPlainText)
{
    THTMLViewer viewer;
    auto nested = [](int depth) {
        return QString("<table><tr><td>").repeated(depth) + "deep" + QString("</td></tr></table>").repeated(depth);
    };
    EXPECT_EQ(HtmlNestingDepth(nested(5)), 5);
    EXPECT_EQ(HtmlNestingDepth("<div><div></div><ul><li><ol></ol></li></ul></div>"), 3);
    QElapsedTimer timer;
    timer.start();
    viewer.LoadFromString(nested(THTMLViewer::MaxNestingDepth));
    EXPECT_FALSE(viewer.ShownAsPlainText());
    for (const QString& html : {nested(25), "<p>" + QString(THTMLViewer::MaxDocumentSize, 'x') + "</p>"}) {
        viewer.LoadFromString(html);
        EXPECT_TRUE(viewer.ShownAsPlainText());
        EXPECT_FALSE(viewer.toPlainText().contains('<'));
    }
    EXPECT_EQ(viewer.toPlainText().size(), THTMLViewer::MaxDocumentSize - 3) << "cut to the bound, markup gone";
    EXPECT_LT(timer.elapsed(), 3000);
    viewer.LoadFromString("<p>back to <b>normal</b></p>");
    EXPECT_FALSE(viewer.ShownAsPlainText());
}

} // namespace
