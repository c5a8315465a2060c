// Fuzzes the helper's rewriting of the SVG made from a metafile: thin strokes found through the
// transforms around them and made cosmetic, outside references dropped.
#include "picture/helper/SvgData.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    picture::helper::MetafileSvg(bytes);
    return 0;
}
