// Streams a JPEG file through libjpeg row by row, turning fatal decoder errors into "JPEG error
// #%d".
#pragma once

#include <QSize>

#include <cstdint>
#include <cstdio>

namespace tk::jpeg {

// Pictures above this many pixels are refused before any decoding.
constexpr long long kMaxPixels = 100LL * 1000 * 1000;
// A progressive file with more scans than any encoder writes is a decompression bomb.
constexpr int kMaxScans = 1000;

// Receives the decoded picture. Member functions may throw; decoding then stops cleanly.
class RowSink {
  public:
    virtual ~RowSink() = default;
    // The picture's own size is known; returns the reduction factor to decode at: 1, 2, 4 or 8.
    virtual int Plan(QSize picture) = 0;
    // Decoding starts at this size; every row that follows has width * 3 bytes of RGB.
    virtual void Start(QSize decoded) = 0;
    virtual void Row(const std::uint8_t* rgb) = 0;
};

// Decodes the whole file (24-bit colour, smooth upsampling). Throws tk::Exception("JPEG error #N")
// with libjpeg's message number on a fatal error; warnings, such as data cut short, are ignored.
void Decode(std::FILE* file, RowSink& sink);

} // namespace tk::jpeg
