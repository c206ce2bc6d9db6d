#pragma once

class QImage;
class QIcon;

// The program's own small pictures, drawn in code.
QImage ExitGlyph();                // 21 x 21: an open door with an arrow leaving it
QImage AboutGlyph(bool enabled);   // 20 x 20: an "i" in a blue disc, grey when disabled
QImage OkGlyph();                  // 21 x 21: a green tick
QImage AboutIconImage();           // 32 x 32: the program's icon, slices under a curve
QImage ProgramIcon(int size);      // the program's icon at any size (data/icons has it as files)
QIcon ProgramWindowIcon();         // the icon in the sizes a desktop asks for
QIcon AboutButtonIcon();           // both About images, normal and disabled
