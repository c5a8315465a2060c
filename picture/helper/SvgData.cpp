// The text of an SVG document, inflated with a ceiling when it is stored compressed (.svgz).
#include "SvgData.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <new>

#include <zlib.h>

namespace picture::helper {

QByteArray PlainSvg(const QByteArray& data) {
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0x1f ||
        static_cast<unsigned char>(data[1]) != 0x8b) {
        return data;
    }
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip wrapper, not a bare zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        return {};
    }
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
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            break; // cut short: keep what arrived, as a reader of a truncated file would
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END || status == Z_BUF_ERROR ? out : QByteArray();
}

namespace {

bool IsExternalReference(const QXmlStreamAttribute& attribute) {
    const QStringView name = attribute.qualifiedName();
    if (name != u"href" && !name.endsWith(u":href")) {
        return false;
    }
    const QStringView value = attribute.value().trimmed();
    return !value.startsWith(u'#') && !value.startsWith(u"data:", Qt::CaseInsensitive);
}

// Read as QtSvg reads it: prefixes are part of the names.
void Prepare(QXmlStreamReader& reader) {
    reader.setNamespaceProcessing(false);
}

struct Survey {
    bool tooManyElements = false;
    bool externalReference = false;
};

// One pass over the document, which ends as soon as the answer is known.
Survey Surveyed(const QByteArray& svg) {
    Survey survey;
    QXmlStreamReader reader(svg);
    Prepare(reader);
    qsizetype elements = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (++elements > kMaxSvgElements) {
            survey.tooManyElements = true;
            return survey;
        }
        if (survey.externalReference) {
            continue;
        }
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (IsExternalReference(attribute)) {
                survey.externalReference = true;
            }
        }
    }
    return survey;
}

} // namespace

QByteArray WithoutExternalReferences(const QByteArray& svg) {
    const Survey survey = Surveyed(svg);
    if (survey.tooManyElements) {
        return {};
    }
    if (!survey.externalReference) {
        return svg;
    }
    QByteArray out;
    QXmlStreamReader reader(svg);
    Prepare(reader);
    QXmlStreamWriter writer(&out);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& ns : reader.namespaceDeclarations()) {
                writer.writeNamespace(ns.namespaceUri().toString(), ns.prefix().toString());
            }
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (!IsExternalReference(attribute)) {
                    writer.writeAttribute(attribute.qualifiedName().toString(),
                                          attribute.value().toString());
                }
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA()) {
                writer.writeCDATA(reader.text().toString());
            } else {
                writer.writeCharacters(reader.text().toString());
            }
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        default: // comments, the DTD, entity references the reader could not resolve
            break;
        }
    }
    // A document that breaks off is closed where it broke: what QtSvg drew of the original up
    // to that point is what it draws now.
    writer.writeEndDocument();
    return out;
}

} // namespace picture::helper
