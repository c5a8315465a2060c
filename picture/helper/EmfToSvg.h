// Converts an enhanced metafile into an SVG document with libemf2svg.
#pragma once

#include <string>

namespace picture::helper {

// The SVG text of the enhanced metafile whose bytes are emf; false when libemf2svg refuses it.
bool EmfToSvg(std::string emf, std::string& svg);

} // namespace picture::helper
