// The kinds decoded whole by their own libraries, without Qt: HEIF, AVIF and JPEG XL. Their
// libraries (libheif with libde265, libavif with dav1d, libjxl) cost every other load start-up
// time they do not use, so only tessaroll-picture-helper-codecs links them.
#pragma once

#include "picture/helper/Request.h"

namespace picture::helper {

// Loads ahead of the lock-down what request's decoder would otherwise load while decoding.
void PrepareCodecs(const Request& request);

// Decodes request.fd into its renderings. Never throws; every failure is a Result that did not
// load, NotValid for a kind these libraries do not decode.
Result DecodeWithCodecs(const Request& request);

} // namespace picture::helper
