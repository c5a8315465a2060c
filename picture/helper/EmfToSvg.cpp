// Converts an enhanced metafile into an SVG document with libemf2svg.
#include "picture/helper/EmfToSvg.h"

#include <emf2svg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace picture::helper {

namespace {

// Record types, from the metafile format.
constexpr std::uint32_t kHeader = 1;
constexpr std::uint32_t kPolyline = 4;
constexpr std::uint32_t kCreatePen = 38;
constexpr std::uint32_t kEof = 14;
constexpr std::uint32_t kBeginPath = 59;
constexpr std::uint32_t kEndPath = 60;
constexpr std::uint32_t kAbortPath = 68;
constexpr std::uint32_t kPolyline16 = 87;

// Type, size, bounds and point count come before a polyline's points.
constexpr std::size_t kPolylineHead = 28;

// Where EMR_CREATEPEN holds its pen's style and width, and the style bit of a geometric pen.
constexpr std::size_t kPenStyle = 12, kPenWidth = 16;
constexpr std::uint32_t kGeometric = 0x10000;

// Qt's antialiasing rasterizer slows down with the square of the edges one path puts on a row:
// a single polyline of 25,000 points takes over a second to draw. Drawn as pieces of this many
// segments, the same line takes a twentieth of that.
constexpr std::uint32_t kSegmentsPerPiece = 100;

std::uint32_t Get32(const std::string& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v; // the helper runs on little-endian machines only (Reply.cpp checks)
}

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// A long polyline drawn by itself, as pieces that overlap by one segment: every joint of the
// line lies inside one piece and is joined as the pen says, and the doubled segment, drawn twice
// in the same opaque colour, looks as once.
void AppendInPieces(std::string& out, const std::string& emf, std::size_t at, std::uint32_t count,
                    std::size_t pointSize, long& records) {
    for (std::uint32_t first = 0; first + 1 < count; first += kSegmentsPerPiece) {
        const std::uint32_t n = std::min(kSegmentsPerPiece + 1, count - first);
        const std::size_t head = out.size();
        out.append(emf, at, kPolylineHead);
        Put32(out, head + 4, static_cast<std::uint32_t>(kPolylineHead + n * pointSize));
        Put32(out, head + 24, n);
        out.append(emf, at + kPolylineHead + first * pointSize, n * pointSize);
        ++records;
    }
}

// The metafile as libemf2svg should see it. The records are walked as far as they are well
// formed; what follows is left to libemf2svg.
std::string Prepared(const std::string& emf) {
    std::string out;
    long records = 0;
    bool inPath = false, changed = false;
    std::size_t at = 0;
    while (at + 8 <= emf.size()) {
        const std::uint32_t type = Get32(emf, at), size = Get32(emf, at + 4);
        if (size < 8 || size % 4 != 0 || size > emf.size() - at) {
            break;
        }
        inPath = type == kBeginPath || (inPath && type != kEndPath && type != kAbortPath);
        const std::size_t pointSize = type == kPolyline ? 8 : type == kPolyline16 ? 4 : 0;
        const std::uint32_t count =
            pointSize != 0 && size >= kPolylineHead ? Get32(emf, at + 24) : 0;
        // Inside a path bracket the pieces would become figures of their own, and fill otherwise.
        if (!inPath && count > kSegmentsPerPiece + 1 &&
            count <= (size - kPolylineHead) / pointSize) {
            AppendInPieces(out, emf, at, count, pointSize, records);
            changed = true;
        } else {
            out.append(emf, at, size);
            ++records;
            // libemf2svg draws every EMR_CREATEPEN pen one unit wide, losing the pen of width 0
            // that Windows draws one pixel wide at any mapping. Made geometric, that pen is
            // written "1px" (narrower than a unit), which MetafileSvg draws as such a line.
            if (type == kCreatePen && size >= kPenWidth + 4 && Get32(emf, at + kPenWidth) == 0) {
                const std::size_t style = out.size() - size + kPenStyle;
                Put32(out, style, Get32(out, style) | kGeometric);
                changed = true;
            }
        }
        at += size;
        if (type == kEof) {
            break;
        }
    }
    if (!changed) {
        return emf;
    }
    out.append(emf, at, std::string::npos);
    // The header counts the bytes and records of the whole file.
    if (out.size() >= 56 && Get32(out, 0) == kHeader) {
        Put32(out, 48, static_cast<std::uint32_t>(out.size()));
        Put32(out, 52, static_cast<std::uint32_t>(records));
    }
    return out;
}

} // namespace

bool EmfToSvg(std::string emf, std::string& svg) {
    emf = Prepared(emf);
    char nameSpace[] = ""; // with a prefix, libemf2svg closes some elements without it
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = false;
    options.svgDelimiter = true;
    options.imgWidth = 0;
    options.imgHeight = 0;

    char* out = nullptr;
    std::size_t outLength = 0;
    const int ok = emf2svg(emf.data(), emf.size(), &out, &outLength, &options);
    if (ok == 0 || out == nullptr || outLength == 0) {
        std::free(out);
        return false;
    }
    svg.assign(out, outLength);
    std::free(out);
    return true;
}

} // namespace picture::helper
