// Fuzzes the helper's own reading of an SVG document before QtSvg sees it: inflating a .svgz
// with its ceiling, rewriting the document without its outside references (SVG 2's plain href
// renamed for QtSvg, CSS font shorthands expanded), and the expansion alone on the input as CSS.
#include "picture/helper/SvgData.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <cstdint>
#include <new>

namespace {

// Every href left, whatever its prefix, points inside the document or carries its data.
bool OnlyInsideReferences(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            const QStringView name = attribute.qualifiedName();
            const QStringView value = attribute.value().trimmed();
            if ((name == u"href" || name.endsWith(u":href")) && !value.startsWith(u'#') &&
                !value.startsWith(u"data:", Qt::CaseInsensitive))
                return false;
        }
    }
    return true;
}

// What the expansion writes holds no shorthand it would expand again, and counting alone counts
// what expanding does.
void CheckExpansion(const QString& css, picture::helper::CssText kind) {
    QString out;
    const qsizetype count = picture::helper::FontShorthandsExpanded(css, kind, &out);
    if (picture::helper::FontShorthandsExpanded(css, kind, nullptr) != count ||
        (count == 0 && out != css) ||
        picture::helper::FontShorthandsExpanded(out, kind, nullptr) != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QByteArray cleaned =
            picture::helper::WithoutExternalReferences(picture::helper::PlainSvg(bytes));
        // What comes out is read again as the helper would: it must be stable.
        if (!cleaned.isEmpty() && picture::helper::WithoutExternalReferences(cleaned) != cleaned)
            __builtin_trap();
        if (!OnlyInsideReferences(cleaned))
            __builtin_trap();
    } catch (const std::bad_alloc&) {
        // A compressed document past the ceiling.
    }
    const QString css = QString::fromUtf8(bytes);
    CheckExpansion(css, picture::helper::CssText::Declarations);
    CheckExpansion(css, picture::helper::CssText::StyleSheet);
    return 0;
}
