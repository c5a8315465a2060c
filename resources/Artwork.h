// Artwork.h: where the program's built-in pictures live among the Qt resources.
#pragma once

namespace tessaroll::artwork {

extern const char bannerPath[];     // the title banner, JPEG 329 x 113
extern const char startGlyphPath[]; // "Start !" button glyph, two 16 x 16 states
extern const char loadGlyphPath[];  // "Load Image" button glyph, two 16 x 16 states
extern const char iconPath[];       // the program icon, 32 x 32

} // namespace tessaroll::artwork
