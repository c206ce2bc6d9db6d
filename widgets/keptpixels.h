#pragma once

#include "platform/graphicstypes.h"

#include <QImage>

// Copies the pixels of `area` from `kept` into `picture`, both 32-bit pictures
// of the same size: a control puts back what lay under a part it draws anew
// instead of its whole picture. The area is clipped to the pictures.
void RestoreArea(QImage& picture, const QImage& kept, TRect area);
