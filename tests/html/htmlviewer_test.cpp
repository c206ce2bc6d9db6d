#include "html/htmlviewer.h"

#include <QScrollBar>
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

TEST(HTMLViewerTest, PanelSettings)
{
    THTMLViewer viewer;
    EXPECT_EQ(viewer.palette().color(QPalette::Base), QColor(255, 255, 225)) << "info background";
    EXPECT_EQ(viewer.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(viewer.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(viewer.textInteractionFlags(), Qt::LinksAccessibleByMouse) << "no text selection";
    EXPECT_FALSE(viewer.openLinks());
    EXPECT_EQ(viewer.document()->defaultFont().family(), "Liberation Sans");
}

} // namespace
