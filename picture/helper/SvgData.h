// The text of an SVG document, inflated with a ceiling when it is stored compressed (.svgz).
#pragma once

#include "picture/protocol/PictureCaps.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace picture::helper {

// data as it is when it does not start with the gzip signature, otherwise inflated. Throws
// std::bad_alloc past protocol::kMaxSvgBytes and returns an empty array for broken compressed data.
QByteArray PlainSvg(const QByteArray& data);

// Where CSS text comes from: a style attribute's declarations, or a style sheet, whose
// declarations are those inside its rules' braces.
enum class CssText { Declarations, StyleSheet };

// How many of css's declarations are a valid CSS font shorthand ("font: italic bold 12px/1.5
// serif"), which QtSvg does not read. When out is given, it receives css with each of them
// replaced, where it stands, by the longhands it sets: font-style, font-variant, font-weight,
// font-size, line-height, font-family (and font-stretch when it names one), those it leaves out
// at their initial values. A shorthand that is not valid, names a system font or holds a comment
// or an escape is left as written, for QtSvg to ignore as a browser ignores it.
qsizetype FontShorthandsExpanded(QStringView css, CssText kind, QString* out);

// svg without the references it makes to anything outside itself: every href that does not
// point inside the document ("#id") or carry its data ("data:") is dropped, so that drawing it
// opens no other file, device or address. SVG 2's plain href becomes the xlink:href QtSvg reads
// (when it is kept), and font shorthands in style attributes and style sheets their longhands. A
// document without any of these is returned as it is; one that has them is written out again
// (without its DTD, whose entities and default attributes are written out in full). A document
// of more than protocol::kMaxSvgElements elements becomes an empty array, which QtSvg refuses like
// any broken document.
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
