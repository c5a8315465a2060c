// Fuzzes the helper's own reading of an SVG document before QtSvg sees it: inflating a .svgz
// with its ceiling, and rewriting the document without its outside references.
#include "SvgData.h"

#include <QByteArray>

#include <cstdint>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QByteArray cleaned =
            picture::helper::WithoutExternalReferences(picture::helper::PlainSvg(bytes));
        // What comes out is read again as the helper would: it must be stable.
        if (!cleaned.isEmpty() && picture::helper::WithoutExternalReferences(cleaned) != cleaned)
            __builtin_trap();
    } catch (const std::bad_alloc&) {
        // A compressed document past the ceiling.
    }
    return 0;
}
