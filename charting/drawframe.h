#pragma once

#include "charting/qlbtypes.h"

class TCanvas;

// A control's frame, two pixels deep for the 3-D styles: light and dark on
// opposite sides of each ring make it look raised, lowered or etched. Both
// corners are inside (unlike Rectangle), so a frame fills the control's edge
// exactly. Rings are drawn outer top-left, outer bottom-right, inner top-left,
// inner bottom-right, and the later wins where they meet; the outer top-right
// corner pixel keeps the top-left colour. fsNone and unknown styles draw
// nothing; the canvas pen is left as it was. On a canvas at a scale the corners
// are where the corner pixels begin (device pixels), and a pixel of the frame is
// the canvas's dot.
void DrawFrame(TCanvas& Canvas, TFrameStyle Style, int Left, int Top, int Right, int Bottom,
               TColor Highlight, TColor Face, TColor Shadow, TColor Dark, TColor Outline);
