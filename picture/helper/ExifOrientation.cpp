// Reads the Orientation tag from a picture's EXIF data, which is outside input like the rest.
#include "picture/helper/ExifOrientation.h"

#include "picture/helper/Orientation.h"

#include <cstring>

namespace picture::helper {

namespace {

constexpr std::uint8_t kJpegPrefix[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kEntryBytes = 12;

// Integers of the TIFF header's byte order; the caller checks every offset first.
struct Reader {
    const std::uint8_t* data;
    bool bigEndian;

    std::uint16_t U16(std::size_t at) const {
        const unsigned a = data[at], b = data[at + 1];
        return static_cast<std::uint16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    std::uint32_t U32(std::size_t at) const {
        const std::uint32_t hi = U16(at), lo = U16(at + 2);
        return bigEndian ? (hi << 16) | lo : (lo << 16) | hi;
    }
};

} // namespace

Orientation ExifOrientation(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) {
        return Orientation::Upright;
    }
    if (size >= sizeof kJpegPrefix && std::memcmp(data, kJpegPrefix, sizeof kJpegPrefix) == 0) {
        data += sizeof kJpegPrefix;
        size -= sizeof kJpegPrefix;
    }
    if (size < 8 || data[0] != data[1] || (data[0] != 'I' && data[0] != 'M')) {
        return Orientation::Upright;
    }
    const Reader in{data, data[0] == 'M'};
    if (in.U16(2) != 42) {
        return Orientation::Upright;
    }
    const std::uint32_t directory = in.U32(4);
    if (directory > size || size - directory < 2) {
        return Orientation::Upright;
    }
    const std::uint16_t entries = in.U16(directory);
    // The whole table or nothing: a directory cut short is not trusted for any of its entries.
    if ((size - directory - 2) / kEntryBytes < entries) {
        return Orientation::Upright;
    }
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntryBytes;
        if (in.U16(entry) != kOrientationTag) {
            continue;
        }
        // One short, held in the entry itself: the only form the tag takes.
        if (in.U16(entry + 2) != kShortType || in.U32(entry + 4) != 1) {
            return Orientation::Upright;
        }
        return OrientationOf(in.U16(entry + 8));
    }
    return Orientation::Upright;
}

} // namespace picture::helper
