/*
 * Checks ScanHtml, which returns a THtmlShape holding the deepest element nesting (Depth) and the
 * number of elements (Elements) of an HTML string. The expected values follow the elements the
 * HTML parser would build, not the raw tags in the text. An optional second argument limits how
 * far counting goes.
 */
#include "html/htmlscan.h"

#include <gtest/gtest.h>

namespace {

// The count follows what the parser builds: markup hidden in comments and
// attribute values is no element, tags in scripts are, implied closings and
// added table parts count as the parser makes them.
TEST(ScanHtmlTest, CountsElementsAsTheParserBuildsThem)
{
    // Each case gives an input and its expected shape. For example, "<p>one<p>two<p>three" yields
    // depth 1 and three elements, because each new p closes the one before.
    const struct {
        QString html;
        int depth;
        int elements;
    } cases[] = {
        {"plain text", 0, 0},
        {"<b>bold</b> and <i>italic</i>", 1, 2},
        {"<b><i><u>x</u></i></b><b>y</b>", 3, 4},
        {QString("<b>").repeated(500) + "x", 500, 500},
        {"<table><tr><td><!--</td></tr></table>--><table><tr><td>x</td></tr></table></td></tr></table>", 6, 6},
        {"<!-- <b><b> unterminated", 0, 0},
        {"<a title=\"<b><b>\" href='<i>'>x</a>", 1, 1},
        {"<script><b><b><b></script>", 4, 4},
        {"<style>p { } <b></style>", 2, 2},
        {"<p>one<p>two<p>three", 1, 3},
        {"<ul><li>a<li>b<li>c</ul>", 2, 4},
        {"<td>a<td>b", 3, 4},
        {QString("<td></tr><b>").repeated(5), 11, 20},
        {"<tr><td>x</td></tr>", 3, 3},
        {"<table><tbody><tr><td>x<tr><td>y</table>", 4, 6},
        {"<dl><dt>a<dd>b<dt>c</dl>", 3, 4},
        {"<p>line<br>break<img src=x><hr></p>", 2, 4},
        {"<b/><i />x", 1, 2},
        {"< b>x</ b>< i>y", 2, 2},
        {"<custom><other>x", 2, 2},
        {"<!doctype html><html><body>x</body></html>", 2, 2},
        {"a < b and c > d", 1, 1},
        {"<>x< >y", 0, 0},
        {"<b x=&a>b;>", 1, 1},
    };
    for (const auto& c : cases) {
        const THtmlShape shape = ScanHtml(c.html);
        EXPECT_EQ(shape.Depth, c.depth) << c.html.left(80).toStdString();
        EXPECT_EQ(shape.Elements, c.elements) << c.html.left(80).toStdString();
    }
}

TEST(ScanHtmlTest, StopsCountingPastTheLimit)
{
    // The input is 100000 nested b tags with a limit of 100. The depth must pass 100 yet stay
    // below 1000, so the scan stops soon after the limit instead of counting the whole input.
    const THtmlShape shape = ScanHtml(QString("<b>").repeated(100000), 100);
    EXPECT_GT(shape.Depth, 100);
    EXPECT_LT(shape.Depth, 1000);
}

} // namespace
