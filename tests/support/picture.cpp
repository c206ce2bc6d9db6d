/*
 * Turns the image into text rows, one character per pixel, by looking each pixel's colour up in
 * the legend; colours it lacks become '?'.
 */
#include "support/picture.h"

#include <QImage>

Picture PictureOf(const QImage& image, const Legend& legend)
{
    Picture rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const auto found = legend.find(QRgbToColor(image.pixel(x, y)));
            row += found == legend.end() ? '?' : found->second;
        }
        rows.push_back(row);
    }
    return rows;
}
