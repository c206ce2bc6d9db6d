#pragma once

#include <cstdint>

class TCanvas;

// Draws point marker Kind centred on pixel (X, Y) in the canvas's pen colour:
// 0 a pixel; 1 .. 47 fixed shapes (pluses, crosses, squares, diamonds, circles,
// triangles, chevrons ...); 48 .. 255 the character with that code in the
// canvas's font, centred. Filled shapes fill in the pen colour, open ones are
// outlines. The brush colour is restored afterwards and the brush left solid.
// On a screen canvas the plus, cross, checkerboard and bold-cross kinds are fixed
// pixel glyphs that look the same whatever the pen width; a printer canvas
// draws them as strokes.
void DrawMarker(TCanvas& Canvas, uint8_t Kind, int X, int Y);
