// Text in the scenes' frames: the main font (Font16) when it exists, and
// boxes of system texts.
#pragma once

struct DDSURFACEDATA;
class Font;

// The main text font, or null while it was never created (start-up failed
// before the fonts, or a test without them): callers then draw no text.
Font* MainFont();

// System texts first..first+count-1 as one framed box at (x, y): the widest
// line (plus one character with `blank`, when each line starts with a
// space) by count rows, 16 pixels each. The left edge that centres such a
// box comes from MeasureTextLines.
void DrawTextLines(DDSURFACEDATA* target, int x, int y, int first, int count, int blank);
