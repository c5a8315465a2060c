// The text of an SVG document, inflated with a ceiling when it is stored compressed (.svgz).
#include "SvgData.h"

#include <new>

#include <zlib.h>

namespace picture::helper {

QByteArray PlainSvg(const QByteArray& data) {
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0x1f ||
        static_cast<unsigned char>(data[1]) != 0x8b)
        return data;
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip wrapper, not a bare zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    QByteArray out;
    char chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        if (out.size() > kMaxSvgBytes) {
            inflateEnd(&stream);
            throw std::bad_alloc();
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // cut short: keep what arrived, as a reader of a truncated file would
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END || status == Z_BUF_ERROR ? out : QByteArray();
}

} // namespace picture::helper
