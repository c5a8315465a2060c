// The pictures the helper decodes row by row itself, without Qt.
#pragma once

#include "picture/helper/Request.h"
#include "picture/helper/RowSink.h"

namespace picture::helper {

// The kinds the table of kinds gives the small helper (JPEG and PNG, the pictures a player loads
// most); every other kind is decoded by the Qt helper (ExecBeside.h), whose start-up costs several
// times more.
bool IsStreamed(const Request& request);

// Decodes a streamed picture into its renderings. Never throws; every failure is a Result that did
// not load.
Result DecodeStreamed(const Request& request);

// A decoder that delivers rows (JpegReader.h, PngReader.h, TiffReader.h, WebpReader.h); it throws
// DecodeError or std::bad_alloc.
using Decoder = void (*)(int fd, RowSink& sink);

// Decodes request.fd, which IsPictureFile has accepted, with decoder into its renderings, reduced
// by area averaging. Never throws.
Result DecodeRows(const Request& request, Decoder decoder);

// Whether fd is what a picture file can be: a regular file no larger than kMaxPictureFileBytes.
// Devices, pipes and folders never are pictures, and reading one could last for ever.
bool IsPictureFile(int fd);

} // namespace picture::helper
