// An HEVC decoder for libheif that decodes on the calling thread.
#pragma once

namespace picture::helper {

// The name libheif knows our decoder by (heif_decoding_options::decoder_id).
constexpr const char* kHevcDecoderId = "tessaroll-hevc";

// Registers with libheif (already initialised) a decoder of HEVC images through libde265 that
// starts no worker thread: libheif's own libde265 plugin starts one for every image, and the helper
// may start no thread once locked down.
void RegisterHevcDecoder();

} // namespace picture::helper
