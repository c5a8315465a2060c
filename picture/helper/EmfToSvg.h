// Converts an enhanced metafile into an SVG document with libemf2svg.
#pragma once

#include <string>

namespace picture::helper {

bool EmfToSvg(const char* path, std::string& svg);

} // namespace picture::helper
