#pragma once

class QImage;
class QIcon;

// The program's own small pictures, drawn in code.
QImage ExitGlyph();                // 21 x 21: an open door with an arrow leaving it
QImage AboutGlyph(bool enabled);   // 20 x 20: an "i" in a blue disc, grey when disabled
QImage OkGlyph();                  // 21 x 21: a green tick
QImage AboutIconImage();           // 32 x 32: the program's icon, slices under a curve
QIcon AboutButtonIcon();           // both About images, normal and disabled
