#pragma once

#include "platform/color.h"

#include <map>
#include <string>
#include <vector>

class QImage;

// A small image as rows of characters, one per pixel, so that a test can state
// the expected picture literally. Colours missing from the legend show as '?'.
using Picture = std::vector<std::string>;
using Legend = std::map<TColor, char>;

Picture PictureOf(const QImage& image, const Legend& legend);
