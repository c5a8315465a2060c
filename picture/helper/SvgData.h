// The text of an SVG document, inflated with a ceiling when it is stored compressed (.svgz).
#pragma once

#include "PictureCaps.h"

#include <QByteArray>

namespace picture::helper {

// data as it is when it does not start with the gzip signature, otherwise inflated. Throws
// std::bad_alloc past protocol::kMaxSvgBytes and returns an empty array for broken compressed data.
QByteArray PlainSvg(const QByteArray& data);

// svg without the references it makes to anything outside itself: every href that does not
// point inside the document ("#id") or carry its data ("data:") is dropped, so that drawing it
// opens no other file, device or address. A document without such references is returned as it
// is; one that has them is written out again without them (and without its DTD, whose entities
// and default attributes are written out in full). A document of more than
// protocol::kMaxSvgElements elements becomes an empty array, which QtSvg refuses like any broken
// document.
QByteArray WithoutExternalReferences(const QByteArray& svg);

// svg as libemf2svg writes a metafile, made ready for QtSvg. Windows draws a pen of width 0, and
// any pen that maps to at most one device pixel, one pixel wide whatever the mapping: every stroke
// no wider than one unit of the metafile's device, once the transforms around it are applied,
// becomes such a cosmetic line (vector-effect="non-scaling-stroke"), which is also the line Qt
// draws fastest. Wider strokes keep their width. External references are dropped as above, but
// there is no element cap: a metafile is bounded by the work it causes, as the helper's CPU
// budget measures it, however many elements it makes.
QByteArray MetafileSvg(const QByteArray& svg);

} // namespace picture::helper
