#pragma once

#include <QString>
#include <QStringView>

// What the panel's HTML parser will make of a document, counted without it.
struct THtmlShape {
    // How deeply elements nest, block and inline alike.
    int Depth = 0;
    // How many elements there are, the empty ones (images, line breaks) too.
    int Elements = 0;
};

// The document's shape, counted as the panel's HTML parser builds it: every "<" opens a tag, a comment runs to
// "-->", quoted attribute values are skipped, a closing tag closes the nearest
// open element of its name, and the implied closings and the table parts the
// parser adds are followed. The contents of <script> and <style> count too: the
// parser makes elements of the tags in them. Where the parser's rules depend on
// style sheets, the count errs on the deep side. The count stops once either
// number passes `stopAbove`, so that a pathological document costs no more
// than a linear pass.
THtmlShape ScanHtml(QStringView html, int stopAbove = 1 << 16);
