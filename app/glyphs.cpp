/*
 * Draws the program's small images with QPainter on square, transparent ARGB images. ProgramIcon
 * draws on a 32 x 32 grid scaled to any size. The QIcon builders wrap several of these images: one
 * per size for the window icon, and a normal and a disabled image for the About button.
 */
#include "app/glyphs.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A new QImage's pixels are uninitialised, so the fill is needed for the parts no drawing covers
// to stay transparent.
QImage Blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage ExitGlyph()
{
    QImage image = Blank(21);
    QPainter painter(&image);
    painter.setPen(QColor(96, 64, 32));
    painter.setBrush(QColor(176, 120, 64));
    painter.drawRect(3, 2, 9, 17);             // the door frame
    painter.setBrush(QColor(120, 80, 40));
    // Drawn over the left part of the frame, so the door appears swung open toward the viewer.
    painter.drawPolygon(QPolygon({{3, 2}, {8, 4}, {8, 20}, {3, 19}})); // the open door
    painter.setPen(QPen(QColor(0, 128, 0), 2));
    painter.drawLine(11, 11, 19, 11);          // the arrow leaving
    painter.drawLine(16, 8, 19, 11);
    painter.drawLine(16, 14, 19, 11);
    return image;
}

QImage AboutGlyph(bool enabled)
{
    QImage image = Blank(20);
    QPainter painter(&image);
    // Only the About glyph is smoothed; the others stay crisp.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? QColor(40, 90, 200) : QColor(160, 160, 160));
    painter.drawEllipse(1, 1, 18, 18);
    painter.setBrush(Qt::white);
    painter.drawEllipse(8, 4, 4, 4);           // the dot of the i
    painter.drawRect(8, 9, 4, 8);              // its stem
    return image;
}

// The OK glyph and the icon are 16-colour pictures: drawn without smoothing,
// in colours of the classic 16-colour palette.
QImage OkGlyph()
{
    QImage image = Blank(21);
    QPainter painter(&image);
    // A three-pixel pen with round caps and joins gives the tick its soft ends without
    // antialiasing.
    painter.setPen(QPen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygon({{3, 11}, {8, 16}, {18, 4}}));
    return image;
}

QImage ProgramIcon(int size)
{
    QImage image = Blank(size);
    QPainter painter(&image);
    // Drawn on a 32 x 32 grid, scaled to the size asked for.
    painter.scale(size / 32.0, size / 32.0);
    painter.fillRect(0, 0, 32, 32, Qt::white);
    // A width of 0 is a cosmetic pen, one device pixel wide at any scale.
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    painter.setBrush(QColor(192, 192, 192));
    const int heights[] = {8, 13, 17, 20, 21};
    for (int i = 0; i < 5; ++i)
        painter.drawRect(2 + i * 5, 29 - heights[i], 5, heights[i]);
    painter.setPen(QPen(QColor(0, 0, 255), 2));
    // The curve starts at the first bar's left edge and rises across the bars to the icon's right
    // side.
    QPainterPath curve(QPointF(2, 21));
    curve.cubicTo(QPointF(12, 8), QPointF(20, 5), QPointF(30, 7));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    painter.setPen(QPen(Qt::black, 0));
    // The black border outlines the whole 32-unit grid with the same one-pixel cosmetic pen.
    painter.drawRect(0, 0, 31, 31);
    return image;
}

QImage AboutIconImage()
{
    return ProgramIcon(32);
}

QIcon ProgramWindowIcon()
{
    QIcon icon;
    // Each size is drawn on its own grid rather than scaled from one image, so every size stays
    // sharp, and QIcon chooses among them.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(ProgramIcon(size)));
    return icon;
}

QIcon AboutButtonIcon()
{
    QIcon icon;
    // The grey image is given for the Disabled mode, so Qt shows it in place of a greyed copy of
    // the normal one.
    icon.addPixmap(QPixmap::fromImage(AboutGlyph(true)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(AboutGlyph(false)), QIcon::Disabled);
    return icon;
}
