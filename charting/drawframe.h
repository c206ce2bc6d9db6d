#pragma once

#include "charting/qlbtypes.h"

class TCanvas;

// Draws a frame with 1-pixel lines on the rectangle whose corner pixels are
// (Left, Top) and (Right, Bottom), both inclusive. fsSimple outlines it in
// Outline; the 3-D styles draw an outer ring on the rectangle and an inner ring
// one pixel inside, each with a top-left and a bottom-right colour. The outer
// top-left ring owns the top-right corner pixel, the outer bottom-right ring the
// bottom-left one; where rings meet, the later one wins (outer top-left, outer
// bottom-right, inner top-left, inner bottom-right). fsNone and unknown styles
// draw nothing. The canvas pen is left as it was.
void DrawFrame(TCanvas& Canvas, TFrameStyle Style, int Left, int Top, int Right, int Bottom,
               TColor Highlight, TColor Face, TColor Shadow, TColor Dark, TColor Outline);
