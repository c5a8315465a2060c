// Widens the 56-byte bitmap header, which Qt's reader does not know, to the 108-byte one.
#include "picture/helper/BitmapHeader.h"

#include <QtEndian>

namespace picture::helper {

namespace {

// Inserts 52 zero bytes after a 56-byte info header and adjusts the file size, pixel offset and
// header size to match; other files come back unchanged.
constexpr int kFileHeader = 14;
constexpr quint32 kMaskedHeader = 56;
constexpr quint32 kWideHeader = 108;

} // namespace

bool HasMaskedInfoHeader(const QByteArray& start) {
    return start.size() >= kFileHeader + 4 && start.startsWith("BM") &&
           qFromLittleEndian<quint32>(start.constData() + kFileHeader) == kMaskedHeader;
}

QByteArray WidenMaskedInfoHeader(QByteArray file) {
    if (!HasMaskedInfoHeader(file)) {
        return file;
    }
    constexpr int extra = static_cast<int>(kWideHeader - kMaskedHeader);
    char* data = file.data();
    const quint32 size = qFromLittleEndian<quint32>(data + 2);
    const quint32 offset = qFromLittleEndian<quint32>(data + 10);
    qToLittleEndian<quint32>(size + extra, data + 2);
    // An offset at or past the end of the old header, such as 70, moves with the pixels to 122; a
    // smaller one is left alone.
    if (offset >= kFileHeader + kMaskedHeader) {
        qToLittleEndian<quint32>(offset + extra, data + 10);
    }
    qToLittleEndian<quint32>(kWideHeader, data + kFileHeader);
    // Done last: inserting may move the buffer and leave data dangling.
    file.insert(kFileHeader + static_cast<int>(kMaskedHeader), QByteArray(extra, '\0'));
    return file;
}

} // namespace picture::helper
