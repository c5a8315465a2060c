// Converts an enhanced metafile into an SVG document with libemf2svg.
#pragma once

#include <string>

namespace picture::helper {

// The SVG text of the enhanced metafile whose bytes are emf; false when libemf2svg refuses it.
// However many records a metafile has, what bounds it is the work it causes: the file-size cap
// and the helper's CPU budget. Real drawings have over 50,000 records, and 60,000 short lines
// load in half a second.
bool EmfToSvg(std::string emf, std::string& svg);

} // namespace picture::helper
