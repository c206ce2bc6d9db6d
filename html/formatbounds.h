#pragma once

#include <QSizeF>

class QTextFormat;

// Bounds the lengths of a text format to a room the size of the panel's text
// area: margins, indents, paddings, borders, spacings, line heights, font
// sizes, baseline shifts, pen widths, tab stops, widths and heights. Qt's
// layout loses its way at positions beyond about 2^23 pixels and then never
// ends, so no length may be larger than the panel can show, whatever the text
// says; within these bounds a text of the panel's limits stays far below that.
// A background picture's address goes too: the panel loads no backgrounds.
// True when the format changed.
bool BoundFormat(QTextFormat& format, QSizeF room);
