// The text of an SVG document, inflated with a ceiling when it is stored compressed (.svgz).
#include "SvgData.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <new>
#include <vector>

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
        if (out.size() > protocol::kMaxSvgBytes) {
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
        if (++elements > protocol::kMaxSvgElements) {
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

// svg written out again, element by element. edit.Attributes(reader) gives the attributes of
// each element the reader has just started, edit.End() is told where each ends; external
// references are dropped whatever edit returns.
template <typename Edit> QByteArray Rewritten(const QByteArray& svg, Edit& edit) {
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
            for (const QXmlStreamAttribute& attribute : edit.Attributes(reader)) {
                if (!IsExternalReference(attribute)) {
                    writer.writeAttribute(attribute.qualifiedName().toString(),
                                          attribute.value().toString());
                }
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            edit.End();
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

struct AsTheyAre {
    QXmlStreamAttributes Attributes(const QXmlStreamReader& reader) { return reader.attributes(); }
    void End() {}
};

// Whether a stroke of this width, magnified this much by its transforms, is at most one pixel
// of the metafile's device. libemf2svg writes a pen narrower than one unit, a pen of width 0,
// as "1px", other widths as numbers of units ("1.0000").
bool Thin(QStringView width, double magnified) {
    width = width.trimmed();
    if (width.endsWith(u"px")) {
        return true;
    }
    bool ok = false;
    const double units = width.toDouble(&ok);
    return ok && units * magnified <= 1.0001; // to the four decimals libemf2svg writes
}

// How much a transform list ("translate(...) matrix(...)") scales areas: the product of the
// determinants of its parts. Translations, rotations and skews keep areas; a part that cannot be
// read counts as keeping them too.
double AreaScale(QStringView transform) {
    double scale = 1;
    while (true) {
        const qsizetype open = transform.indexOf(u'('), close = transform.indexOf(u')');
        if (open < 0 || close < open) {
            return scale;
        }
        const QStringView name = transform.left(open).trimmed();
        std::vector<double> values;
        for (const QStringView part :
             transform.sliced(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts)) {
            for (const QStringView value : part.split(u',', Qt::SkipEmptyParts)) {
                values.push_back(value.toDouble());
            }
        }
        if (name == u"matrix" && values.size() == 6) {
            scale *= std::abs(values[0] * values[3] - values[1] * values[2]);
        } else if (name == u"scale" && values.size() == 1) {
            scale *= values[0] * values[0];
        } else if (name == u"scale" && values.size() == 2) {
            scale *= std::abs(values[0] * values[1]);
        }
        transform = transform.sliced(close + 1);
    }
}

// Marks every thin stroke cosmetic, keeping how much the transforms of the elements around each
// element magnify it.
class CosmeticThinPens {
  public:
    QXmlStreamAttributes Attributes(const QXmlStreamReader& reader) {
        QXmlStreamAttributes attributes = reader.attributes();
        double magnified = magnification_.empty() ? 1 : magnification_.back();
        if (const QStringView transform = attributes.value(QLatin1StringView("transform"));
            !transform.isEmpty()) {
            magnified *= std::sqrt(AreaScale(transform));
        }
        magnification_.push_back(magnified);
        if (!Thin(attributes.value(QLatin1StringView("stroke-width")), magnified)) {
            return attributes;
        }
        QXmlStreamAttributes thin;
        for (const QXmlStreamAttribute& attribute : attributes) {
            if (attribute.qualifiedName() != u"stroke-width" &&
                attribute.qualifiedName() != u"vector-effect") {
                thin.append(attribute);
            }
        }
        thin.append(QStringLiteral("stroke-width"), QStringLiteral("1"));
        thin.append(QStringLiteral("vector-effect"), QStringLiteral("non-scaling-stroke"));
        return thin;
    }

    void End() {
        if (!magnification_.empty()) {
            magnification_.pop_back();
        }
    }

  private:
    std::vector<double> magnification_;
};

} // namespace

QByteArray WithoutExternalReferences(const QByteArray& svg) {
    const Survey survey = Surveyed(svg);
    if (survey.tooManyElements) {
        return {};
    }
    if (!survey.externalReference) {
        return svg;
    }
    AsTheyAre edit;
    return Rewritten(svg, edit);
}

QByteArray MetafileSvg(const QByteArray& svg) {
    CosmeticThinPens edit;
    return Rewritten(svg, edit);
}

} // namespace picture::helper
