// The text of an SVG document, inflated with a ceiling when it is stored compressed (.svgz).
#include "picture/helper/SvgData.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <initializer_list>
#include <new>
#include <optional>
#include <utility>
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

// The parts of CSS's font shorthand, by CSS 2.1's grammar with the additions browsers read since:
// [ [ <style> || <variant> || <weight> || <stretch> ]? <size> [ / <line-height> ]? <family> ].

bool IsOneOf(QStringView word, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        if (word.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// The length of the unsigned CSS number word starts with (0 when it starts with none).
qsizetype NumberLength(QStringView word) {
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < word.size() && word[i].isDigit() && word[i].unicode() < 128) {
            ++i;
        }
        return i > from;
    };
    if (i < word.size() && word[i] == u'+') {
        ++i;
    }
    bool any = digits();
    if (i + 1 < word.size() && word[i] == u'.' && word[i + 1].isDigit()) {
        ++i;
        any = digits();
    }
    if (!any) {
        return 0;
    }
    if (i + 1 < word.size() && (word[i] == u'e' || word[i] == u'E')) {
        const qsizetype mark = i++;
        if (i < word.size() && (word[i] == u'+' || word[i] == u'-')) {
            ++i;
        }
        if (!digits()) {
            i = mark; // "2em": the e is the unit's
        }
    }
    return i;
}

enum class Unit { None, Length, Percentage, Other };

// What follows the number word starts with; Other also when it has no number.
Unit UnitOf(QStringView word, double* value = nullptr) {
    const qsizetype length = NumberLength(word);
    if (length == 0) {
        return Unit::Other;
    }
    if (value != nullptr) {
        *value = word.left(length).toDouble();
    }
    const QStringView unit = word.sliced(length);
    if (unit.isEmpty()) {
        return Unit::None;
    }
    if (unit == u"%") {
        return Unit::Percentage;
    }
    return IsOneOf(unit, {"px", "pt", "pc", "cm", "mm", "in", "q", "em", "ex", "ch", "rem", "vw",
                          "vh", "vmin", "vmax"})
               ? Unit::Length
               : Unit::Other;
}

bool IsFontSize(QStringView word) {
    if (IsOneOf(word, {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large",
                       "xxx-large", "larger", "smaller"})) {
        return true;
    }
    double value = 0;
    const Unit unit = UnitOf(word, &value);
    return unit == Unit::Length || unit == Unit::Percentage || (unit == Unit::None && value == 0);
}

bool IsLineHeight(QStringView word) {
    return word.compare(u"normal", Qt::CaseInsensitive) == 0 || UnitOf(word) != Unit::Other;
}

bool IsFontWeight(QStringView word) {
    double value = 0;
    return IsOneOf(word, {"bold", "bolder", "lighter"}) ||
           (UnitOf(word, &value) == Unit::None && value >= 1 && value <= 1000);
}

bool IsFontStretch(QStringView word) {
    return IsOneOf(word, {"ultra-condensed", "extra-condensed", "condensed", "semi-condensed",
                          "semi-expanded", "expanded", "extra-expanded", "ultra-expanded"});
}

bool IsIdentifier(QStringView word) {
    const auto start = [](QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 128; };
    qsizetype i = word.startsWith(u'-') ? 1 : 0;
    if (i >= word.size() || !start(word[i])) {
        return false;
    }
    for (; i < word.size(); ++i) {
        if (!start(word[i]) && !word[i].isDigit() && word[i] != u'-') {
            return false;
        }
    }
    return true;
}

// A comma-separated list of quoted names and names of one or more identifiers.
bool IsFontFamily(QStringView family) {
    qsizetype at = 0;
    while (true) {
        while (at < family.size() && family[at].isSpace()) {
            ++at;
        }
        if (at >= family.size()) {
            return false; // nothing after a comma, or nothing at all
        }
        if (family[at] == u'"' || family[at] == u'\'') {
            const qsizetype close = family.indexOf(family[at], at + 1);
            if (close < 0) {
                return false;
            }
            at = close + 1;
            while (at < family.size() && family[at].isSpace()) {
                ++at;
            }
        } else {
            // Identifiers separated by spaces, up to the next comma.
            while (at < family.size() && family[at] != u',') {
                qsizetype end = at;
                while (end < family.size() && family[end] != u',' && !family[end].isSpace()) {
                    ++end;
                }
                if (!IsIdentifier(family.sliced(at, end - at))) {
                    return false;
                }
                at = end;
                while (at < family.size() && family[at].isSpace()) {
                    ++at;
                }
            }
        }
        if (at >= family.size()) {
            return true;
        }
        if (family[at] != u',') {
            return false;
        }
        ++at;
    }
}

// What a valid font shorthand sets; the parts it leaves out are empty.
struct FontShorthand {
    QStringView wide; // inherit, initial, unset or revert: every part
    QStringView style, variant, weight, stretch, size, lineHeight, family;
    bool important = false;
};

// The shorthand "font: value", or nothing when value is not one that is expanded.
std::optional<FontShorthand> ParsedFontShorthand(QStringView value) {
    FontShorthand font;
    value = value.trimmed();
    if (value.endsWith(u"important", Qt::CaseInsensitive)) {
        const QStringView before = value.chopped(9).trimmed();
        if (before.endsWith(u'!')) {
            font.important = true;
            value = before.chopped(1).trimmed();
        }
    }
    if (IsOneOf(value, {"inherit", "initial", "unset", "revert"})) {
        font.wide = value;
        return font;
    }
    const auto isSpace = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
    };
    qsizetype at = 0;
    const auto skipSpaces = [&] {
        while (at < value.size() && isSpace(value[at])) {
            ++at;
        }
    };
    // The next word, up to a space or a '/'.
    const auto word = [&] {
        skipSpaces();
        const qsizetype from = at;
        while (at < value.size() && !isSpace(value[at]) && value[at] != u'/') {
            ++at;
        }
        return value.sliced(from, at - from);
    };
    int parts = 0; // before the size: each at most once, normal standing for any of them
    while (font.size.isEmpty()) {
        const QStringView next = word();
        if (next.isEmpty()) {
            return std::nullopt;
        }
        if (next.compare(u"normal", Qt::CaseInsensitive) == 0) {
            ++parts;
        } else if (font.style.isEmpty() && IsOneOf(next, {"italic", "oblique"})) {
            font.style = next;
            ++parts;
        } else if (font.variant.isEmpty() &&
                   next.compare(u"small-caps", Qt::CaseInsensitive) == 0) {
            font.variant = next;
            ++parts;
        } else if (font.weight.isEmpty() && IsFontWeight(next)) {
            font.weight = next;
            ++parts;
        } else if (font.stretch.isEmpty() && IsFontStretch(next)) {
            font.stretch = next;
            ++parts;
        } else if (IsFontSize(next)) {
            font.size = next;
        } else {
            return std::nullopt;
        }
        if (parts > 4) {
            return std::nullopt;
        }
    }
    skipSpaces();
    if (at < value.size() && value[at] == u'/') {
        ++at;
        font.lineHeight = word();
        if (!IsLineHeight(font.lineHeight)) {
            return std::nullopt;
        }
    }
    font.family = value.sliced(at).trimmed();
    if (!IsFontFamily(font.family)) {
        return std::nullopt;
    }
    return font;
}

// The longhands of font, without a ';' at the end.
void WriteLonghands(const FontShorthand& font, QString& out) {
    bool first = true;
    const auto add = [&](const char* name, QStringView part) {
        if (!std::exchange(first, false)) {
            out += u';';
        }
        out += QLatin1StringView(name);
        out += u':';
        out += !font.wide.isEmpty() ? font.wide : part.isEmpty() ? u"normal" : part;
        if (font.important) {
            out += QLatin1StringView(" !important");
        }
    };
    add("font-style", font.style);
    add("font-variant", font.variant);
    add("font-weight", font.weight);
    if (!font.stretch
             .isEmpty()) { // QtSvg reads no font-stretch: its initial value is what it draws
        add("font-stretch", font.stretch);
    }
    add("font-size", font.size);
    add("line-height", font.lineHeight);
    add("font-family", font.family);
}

// Past a CSS comment or string that starts at css[at]: where it ends, or css's end.
qsizetype PastCommentOrString(QStringView css, qsizetype at) {
    if (css[at] == u'/') {
        const qsizetype end = css.indexOf(u"*/", at + 2);
        return end < 0 ? css.size() : end + 2;
    }
    const QChar quote = css[at];
    for (qsizetype i = at + 1; i < css.size(); ++i) {
        if (css[i] == u'\\') {
            ++i;
        } else if (css[i] == quote || css[i] == u'\n') {
            return i + 1;
        }
    }
    return css.size();
}

bool StartsCommentOrString(QStringView css, qsizetype at) {
    return css[at] == u'"' || css[at] == u'\'' ||
           (css[at] == u'/' && at + 1 < css.size() && css[at + 1] == u'*');
}

struct Declaration {
    qsizetype value = 0; // where the value starts
    qsizetype end = 0;   // where its ';', '}' or the text's end is
    bool plain = true;   // without comments or escapes
};

// The font declaration that starts at css[at], if one does: not another property, nor a selector
// ("font:hover {").
std::optional<Declaration> FontDeclarationAt(QStringView css, qsizetype at) {
    if (css.sliced(at).left(4).compare(u"font", Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    qsizetype i = at + 4;
    while (i < css.size() && css[i].isSpace()) {
        ++i;
    }
    if (i >= css.size() || css[i] != u':') {
        return std::nullopt;
    }
    Declaration declaration;
    declaration.value = ++i;
    int parentheses = 0;
    while (i < css.size()) {
        const QChar c = css[i];
        if (StartsCommentOrString(css, i)) {
            declaration.plain = declaration.plain && c != u'/';
            i = PastCommentOrString(css, i);
            continue;
        }
        if (c == u'\\') {
            declaration.plain = false;
        } else if (c == u'(') {
            ++parentheses;
        } else if (c == u')' && parentheses > 0) {
            --parentheses;
        } else if (parentheses == 0 && (c == u';' || c == u'}')) {
            break;
        } else if (parentheses == 0 && c == u'{') {
            return std::nullopt;
        }
        ++i;
    }
    declaration.end = i;
    return declaration;
}

} // namespace

qsizetype FontShorthandsExpanded(QStringView css, CssText kind, QString* out) {
    qsizetype expanded = 0, copied = 0, at = 0;
    int braces = 0, parentheses = 0;
    bool declarationStart = kind == CssText::Declarations;
    while (at < css.size()) {
        const QChar c = css[at];
        if (c.isSpace()) {
            ++at;
            continue;
        }
        if (StartsCommentOrString(css, at)) {
            declarationStart = declarationStart && c == u'/';
            at = PastCommentOrString(css, at);
            continue;
        }
        if (declarationStart && (kind == CssText::Declarations || braces > 0)) {
            if (const std::optional<Declaration> font = FontDeclarationAt(css, at)) {
                const std::optional<FontShorthand> shorthand =
                    font->plain
                        ? ParsedFontShorthand(css.sliced(font->value, font->end - font->value))
                        : std::nullopt;
                if (shorthand) {
                    ++expanded;
                    if (out != nullptr) {
                        out->append(css.sliced(copied, at - copied));
                        WriteLonghands(*shorthand, *out);
                        copied = font->end;
                    }
                }
                declarationStart = false;
                at = font->end;
                continue;
            }
        }
        declarationStart = false;
        if (c == u'(') {
            ++parentheses;
        } else if (c == u')' && parentheses > 0) {
            --parentheses;
        } else if (parentheses == 0 && (c == u'{' || c == u'}' || c == u';')) {
            if (c == u'{') {
                ++braces;
            } else if (c == u'}' && braces > 0) {
                --braces;
            }
            declarationStart = true;
        }
        ++at;
    }
    if (out != nullptr) {
        out->append(css.sliced(copied));
    }
    return expanded;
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

bool IsStyleSheet(const QXmlStreamReader& reader) {
    return reader.qualifiedName() == u"style";
}

struct Survey {
    bool tooManyElements = false;
    bool externalReference = false;
    bool plainHref = false;       // SVG 2's href, which QtSvg 6.4 reads on <use> only
    qsizetype fontShorthands = 0; // CSS font shorthands FontShorthandsExpanded would expand

    bool NeedsRewriting() const {
        return externalReference || plainHref ||
               (fontShorthands > 0 && fontShorthands <= protocol::kMaxFontShorthands);
    }
};

// One pass over the document, which ends early only at the element cap. The text of a style
// sheet is taken whole, across the comments that split it, as the rewriting writes it.
Survey Surveyed(const QByteArray& svg) {
    Survey survey;
    QXmlStreamReader reader(svg);
    Prepare(reader);
    qsizetype elements = 0;
    std::vector<bool> inSheet;
    QString sheet;
    const auto flush = [&] {
        if (!sheet.isEmpty()) {
            survey.fontShorthands += FontShorthandsExpanded(sheet, CssText::StyleSheet, nullptr);
            sheet.clear();
        }
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters && !inSheet.empty() && inSheet.back()) {
            sheet += reader.text();
            continue;
        }
        if (token == QXmlStreamReader::Comment || token == QXmlStreamReader::DTD ||
            token == QXmlStreamReader::EntityReference) {
            continue; // dropped by the rewriting, so they do not split a sheet's text
        }
        flush();
        if (token == QXmlStreamReader::EndElement && !inSheet.empty()) {
            inSheet.pop_back();
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        if (++elements > protocol::kMaxSvgElements) {
            survey.tooManyElements = true;
            return survey;
        }
        inSheet.push_back(IsStyleSheet(reader));
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (IsExternalReference(attribute)) {
                survey.externalReference = true;
            } else if (attribute.qualifiedName() == u"href") {
                survey.plainHref = true;
            } else if (attribute.qualifiedName() == u"style") {
                survey.fontShorthands +=
                    FontShorthandsExpanded(attribute.value(), CssText::Declarations, nullptr);
            }
        }
    }
    flush();
    return survey;
}

// svg written out again, element by element. edit.Attributes(reader) gives the attributes of
// each element the reader has just started, edit.End() is told where each ends; external
// references are dropped whatever edit returns. An edit that has InSheet() and Sheet(text) is
// given the whole text of each style sheet (its pieces joined) to write out instead.
template <typename Edit> QByteArray Rewritten(const QByteArray& svg, Edit& edit) {
    constexpr bool kSheets = requires(Edit e, QString text) {
        e.InSheet();
        e.Sheet(text);
    };
    QByteArray out;
    QXmlStreamReader reader(svg);
    Prepare(reader);
    QXmlStreamWriter writer(&out);
    QString sheet;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if constexpr (kSheets) {
            if (token == QXmlStreamReader::Characters && edit.InSheet()) {
                sheet += reader.text();
                continue;
            }
            if (!sheet.isEmpty() && token != QXmlStreamReader::Comment &&
                token != QXmlStreamReader::DTD && token != QXmlStreamReader::EntityReference) {
                writer.writeCharacters(edit.Sheet(sheet));
                sheet.clear();
            }
        }
        switch (token) {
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
    if constexpr (kSheets) {
        if (!sheet.isEmpty()) { // a document broken off inside its sheet
            writer.writeCharacters(edit.Sheet(sheet));
        }
    }
    // A document that breaks off is closed where it broke: what QtSvg drew of the original up
    // to that point is what it draws now.
    writer.writeEndDocument();
    return out;
}

// SVG as tools write it today, in the forms QtSvg reads: a plain href becomes xlink:href (over an
// xlink:href beside it, as SVG 2 ranks them, and with the xlink prefix declared on the root
// element), and font shorthands their longhands, when there are not too many of them.
class AsQtSvgReads {
  public:
    AsQtSvgReads(bool declareXlink, bool expandFonts)
        : declareXlink_(declareXlink), expandFonts_(expandFonts) {}

    QXmlStreamAttributes Attributes(const QXmlStreamReader& reader) {
        inSheet_.push_back(IsStyleSheet(reader));
        const QXmlStreamAttributes attributes = reader.attributes();
        const bool plainHref = attributes.hasAttribute(QLatin1StringView("href"));
        QXmlStreamAttributes edited;
        if (std::exchange(root_, false) && declareXlink_ &&
            !attributes.hasAttribute(QLatin1StringView("xmlns:xlink"))) {
            edited.append(QStringLiteral("xmlns:xlink"),
                          QStringLiteral("http://www.w3.org/1999/xlink"));
        }
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QStringView name = attribute.qualifiedName();
            if (name == u"href") {
                // A URL, whose spaces around it a browser ignores.
                edited.append(QStringLiteral("xlink:href"), attribute.value().trimmed().toString());
            } else if (name == u"xlink:href" && plainHref) {
                continue;
            } else if (name == u"style" && expandFonts_ &&
                       FontShorthandsExpanded(attribute.value(), CssText::Declarations, nullptr) >
                           0) {
                QString style;
                FontShorthandsExpanded(attribute.value(), CssText::Declarations, &style);
                edited.append(QStringLiteral("style"), style);
            } else {
                edited.append(attribute);
            }
        }
        return edited;
    }

    void End() {
        if (!inSheet_.empty()) {
            inSheet_.pop_back();
        }
    }

    bool InSheet() const { return !inSheet_.empty() && inSheet_.back(); }

    QString Sheet(const QString& text) const {
        if (!expandFonts_) {
            return text;
        }
        QString sheet;
        FontShorthandsExpanded(text, CssText::StyleSheet, &sheet);
        return sheet;
    }

  private:
    bool declareXlink_;
    bool expandFonts_;
    bool root_ = true;
    std::vector<bool> inSheet_;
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
    if (!survey.NeedsRewriting()) {
        return svg;
    }
    AsQtSvgReads edit(survey.plainHref, survey.fontShorthands <= protocol::kMaxFontShorthands);
    return Rewritten(svg, edit);
}

QByteArray MetafileSvg(const QByteArray& svg) {
    CosmeticThinPens edit;
    return Rewritten(svg, edit);
}

} // namespace picture::helper
