// The text of an SVG document, inflated with a ceiling when it is stored compressed (.svgz).
#pragma once

#include <QByteArray>

namespace picture::helper {

// A compressed document that inflates beyond this is a bomb, not a drawing.
constexpr qsizetype kMaxSvgBytes = 32 * 1024 * 1024;

// data as it is when it does not start with the gzip signature, otherwise inflated. Throws
// std::bad_alloc past the ceiling and returns an empty array for broken compressed data.
QByteArray PlainSvg(const QByteArray& data);

} // namespace picture::helper
