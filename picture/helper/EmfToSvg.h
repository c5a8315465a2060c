// Converts an enhanced metafile into an SVG document with libemf2svg.
#pragma once

#include <string>

namespace picture::helper {

// A metafile of more records than this is a bomb, not a drawing: the largest real ones have a few
// thousand, and converting and drawing this many already takes about a second.
constexpr long kMaxEmfRecords = 50000;

// The SVG text of the enhanced metafile whose bytes are emf; false when libemf2svg refuses it or
// the metafile has more than kMaxEmfRecords records.
bool EmfToSvg(std::string emf, std::string& svg);

} // namespace picture::helper
