// Every bound a picture load is held to, in one place: what the helper refuses from a file's header
// or its size, what the game gives a helper to run in, and what either end accepts of a reply.
#pragma once

#include <cstdint>

namespace picture::protocol {

// --- Pixels, decided from the header before any decoding ---

// Pictures decoded row by row (PNG, TIFF, WebP) straight into the area reducer: their memory does
// not grow with the picture, only their time does, and 100 megapixels (a panorama) decode within
// the helper's CPU limit.
constexpr long long kMaxStreamedPixels = 100LL * 1000 * 1000;

// A baseline JPEG is decoded at libjpeg's reduced scales, a row of blocks at a time: a
// 200-megapixel phone photo (16320 x 12240) costs little more than one of a tenth its size. 16384 x
// 16384.
constexpr long long kMaxBaselineJpegPixels = 256LL * 1024 * 1024;

// A progressive JPEG's coefficients are held whole until its last scan: 2 bytes a sample, at most
// 384 MiB for 64 Mi pixels without chroma subsampling, within libjpeg's own memory limit.
constexpr long long kMaxProgressiveJpegPixels = 64LL * 1024 * 1024;

// The work of a progressive file grows with its scans times its pixels, at about 1.8 ns a pixel
// and scan on a 2020s desktop core; a 64-megapixel file of a usual 10 to 12 scans fits, and a
// refinement scan repeated a thousand times is refused early, whatever the machine's load.
constexpr long long kScanPixelBudget = 16 * kMaxProgressiveJpegPixels;

// Pictures that a decoder can only hand over whole (Qt's readers, interlaced PNG, lossless or
// animated WebP): 32 Mi pixels are 128 MiB of 32-bit pixels, held once beside the decoder's copy.
constexpr long long kMaxWholePixels = 32LL * 1024 * 1024;

// A TIFF is decoded a strip or tile band at a time: a band may hold at most this many pixels, and
// libtiff may make no single allocation larger than kMaxTiffAllocation.
constexpr long long kMaxTiffBandPixels = 16LL * 1024 * 1024;
constexpr long long kMaxTiffAllocation = 256LL * 1024 * 1024;

// --- Bytes of the file ---

// Picture files larger than this are refused before reading: no picture within the pixel caps
// needs more, and a sparse file must not be read to its end.
constexpr long long kMaxPictureFileBytes = 256LL * 1024 * 1024;

// Metafiles this size or larger are refused outright rather than handed to the libraries.
constexpr long long kMaxMetafileBytes = 64LL * 1024 * 1024;

// A compressed SVG document that inflates beyond this is a bomb, not a drawing.
constexpr long long kMaxSvgBytes = 32LL * 1024 * 1024;

// A document of more elements than this is a bomb, not a drawing: QtSvg needs about half a second
// to read and draw a hundred thousand.
constexpr long long kMaxSvgElements = 200000;

// Past this many CSS font shorthands an SVG document keeps them as written: each expanded one
// grows the text by up to two hundred characters.
constexpr long long kMaxFontShorthands = 50000;

// --- Renderings in the reply ---

// The largest rendering side either end accepts.
constexpr int kMaxSide = 16384;
// The most pixels all renderings of one request may have together: 256 MiB of BGRA, which the
// helper can hold beside its decoders within its address space.
constexpr long long kMaxRenderingPixels = 64LL * 1024 * 1024;

// --- What a helper runs in ---

// Chosen so that every real picture loads (pictures are reduced row by row or refused from their
// header past the pixel caps; the largest vector drawings need about 300 MB), while no hostile file
// gets further.
constexpr std::uint64_t kAddressSpace = 1ULL << 30;

// What one load may spend: the helper's CPU time, and the wall clock, waiting included.
struct LoadBudget {
    std::uint64_t cpuSeconds;
    int wallClockMs;
};

// Where nobody can give up on the load (the dialog's preview, tools): every real picture of
// ordinary size loads well within it.
constexpr LoadBudget kUnattended{2, 8000};

// Where the player waits with Cancel at hand (Load Image, the large preview): the player decides
// when to stop, so a 100-megapixel picture on a busy machine has the time it needs.
constexpr LoadBudget kAttended{30, 60000};

} // namespace picture::protocol
