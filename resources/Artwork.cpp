// Artwork.cpp: the resource paths of the program's built-in pictures.
#include "Artwork.h"

namespace tessaroll::artwork {

const char bannerPath[] = ":/banner.jpg";
const char startGlyphPath[] = ":/start.bmp";
const char loadGlyphPath[] = ":/load.bmp";
const char iconPath[] = ":/tessaroll.ico";

} // namespace tessaroll::artwork
