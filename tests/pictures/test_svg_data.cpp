// The helper's clean-up of an SVG document before QtSvg reads it: SVG 2's plain href, CSS's font
// shorthand, and the outside references it never lets through.
#include "picture/helper/SvgData.h"

#include <QTest>
#include <QXmlStreamReader>

namespace {

using picture::helper::CssText;
using picture::helper::FontShorthandsExpanded;
using picture::helper::WithoutExternalReferences;

// Declares only the default SVG namespace, so documents built on it start without the xlink
// prefix. The root is left open: each user appends its own closing tag.
const QByteArray kHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">";

// Returns the text written through the out pointer and hands the number of expansions back through
// count, so a test can check both from one call.
QString Expanded(const QString& css, CssText kind, qsizetype* count) {
    QString out;
    *count = FontShorthandsExpanded(css, kind, &out);
    return out;
}

// The longhands of one shorthand, as they are written.
QString Longhands(const QString& style, const QString& variant, const QString& weight,
                  const QString& size, const QString& lineHeight, const QString& family) {
    // The six values go into one arg() call, which fills all the markers in a single pass, so a
    // percent sign inside a value such as 150% is never taken for a marker. There is no closing
    // semicolon; rows that need one add it. font-stretch has no place here, so the row that uses
    // it spells its text out.
    return QStringLiteral("font-style:%1;font-variant:%2;font-weight:%3;font-size:%4;"
                          "line-height:%5;font-family:%6")
        .arg(style, variant, weight, size, lineHeight, family);
}

// What a namespace-aware parser finds in a cleaned document, gathered so that tests compare parsed
// values and not just raw bytes.
struct Reading {
    QString error;          // the reader's, with namespaces processed: empty when well-formed
    // In document order; an element carrying both href and xlink:href would add two entries.
    QStringList hrefs;      // the values of every href, whatever its prefix
    QStringList styles;     // of every style attribute
    // Pieces are joined with nothing between them, as are the texts of several style elements.
    QString sheet;          // the text of the style elements
    // Stays -1 when no start element is reached, and is 0 when the root lacks the prefix.
    int xlinkDeclared = -1; // on the root element: 1 when it declares the xlink prefix
};

// Parsing stops at the first error, and the lists then hold only what came before it, so callers
// check error before the other fields.
Reading Read(const QByteArray& svg) {
    Reading reading;
    QXmlStreamReader reader(svg);
    // Set again at every start element and cleared at every end element. A comment changes
    // nothing, so text on both sides of one inside a style element is collected.
    bool inStyle = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // True only for the first start element, the root; a declaration further down does not
            // count.
            if (reading.xlinkDeclared < 0) {
                reading.xlinkDeclared = 0;
                for (const QXmlStreamNamespaceDeclaration& ns : reader.namespaceDeclarations())
                    if (ns.prefix() == u"xlink")
                        reading.xlinkDeclared = 1;
            }
            inStyle = reader.name() == u"style";
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                // name() is the part after the prefix, so href and xlink:href both match here,
                // while the qualified name below accepts only an unprefixed style.
                if (a.name() == u"href")
                    reading.hrefs << a.value().toString();
                if (a.qualifiedName() == u"style")
                    reading.styles << a.value().toString();
            }
        } else if (token == QXmlStreamReader::Characters && inStyle) {
            // The reader reports CDATA sections as Characters too, so they need no case of their
            // own.
            reading.sheet += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            inStyle = false;
        }
    }
    if (reader.hasError())
        reading.error = reader.errorString();
    return reading;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The first two
// pairs call FontShorthandsExpanded on bare CSS; the others pass whole documents through
// WithoutExternalReferences.
class TestSvgData : public QObject {
    Q_OBJECT

  private slots:
    // A style attribute's declarations: each valid shorthand becomes its longhands where it
    // stands, the parts it leaves out at their initial values; anything else is left as written.
    void fontShorthandInDeclarations_data() {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("expected"); // empty: left as written
        QTest::newRow("weight, size, family")
            << "font: bold 40px serif"
            << Longhands("normal", "normal", "bold", "40px", "normal", "serif");
        // 30px/1.2 is split at the slash into font-size 30px and line-height 1.2, and everything
        // after it, commas included, is the family list.
        QTest::newRow("every part, family list")
            << "font: italic small-caps 700 30px/1.2 'DejaVu Sans', sans-serif"
            << Longhands("italic", "small-caps", "700", "30px", "1.2", "'DejaVu Sans', sans-serif");
        // The parts are told apart by value, not position: 300 can only be a weight and oblique
        // only a style, though they come in the reverse of the output order.
        QTest::newRow("parts in any order, spaces around the slash")
            << "font: 300 oblique 12pt / 150% \"Liberation Sans\""
            << Longhands("oblique", "normal", "300", "12pt", "150%", "\"Liberation Sans\"");
        // A leading normal fits several longhands and settles none, so small-caps can still take
        // the variant. Unquoted family names keep their inner spaces.
        QTest::newRow("normal for a part, keyword size, names of several words")
            << "font: normal small-caps large DejaVu Serif, serif"
            << Longhands("normal", "small-caps", "normal", "large", "normal",
                         "DejaVu Serif, serif");
        QTest::newRow("quoted name with a comma")
            << "font: 1.5em 'A, B'"
            << Longhands("normal", "normal", "normal", "1.5em", "normal", "'A, B'");
        // font-stretch is written only when the shorthand names a stretch; no other row expects
        // it.
        QTest::newRow("stretch")
            << "font: condensed 10px sans-serif"
            << "font-style:normal;font-variant:normal;font-weight:normal;font-stretch:condensed;"
               "font-size:10px;line-height:normal;font-family:sans-serif";
        QTest::newRow("inherit") << "font: inherit"
                                 << Longhands("inherit", "inherit", "inherit", "inherit", "inherit",
                                              "inherit");
        // Importance belongs to single declarations, so each longhand has to carry it, and the
        // space after the exclamation mark is dropped.
        QTest::newRow("important")
            << "font: bold 12px serif ! important"
            << "font-style:normal !important;font-variant:normal !important;font-weight:bold "
               "!important;font-size:12px !important;line-height:normal !important;font-family:"
               "serif !important";
        // Where it stands: a longhand before it is reset, one after it wins.
        QTest::newRow("between longhands")
            << "font-weight:bold; FONT : 12px serif;font-style: italic"
            << "font-weight:bold; " +
                   Longhands("normal", "normal", "normal", "12px", "normal", "serif") +
                   ";font-style: italic";
        // Both are expanded where they stand and the semicolon between them is kept, so the count
        // is 2.
        QTest::newRow("twice") << "font:9px a;font:8px b"
                               << Longhands("normal", "normal", "normal", "9px", "normal", "a") +
                                      ";" +
                                      Longhands("normal", "normal", "normal", "8px", "normal", "b");

        // From here on nothing is a valid shorthand the helper expands: the output must equal the
        // input and the count must be 0.
        QTest::newRow("no size") << "font: bold serif" << QString();
        QTest::newRow("no family") << "font: 12px" << QString();
        // bold and 700 are both weights, and a longhand may be given only once.
        QTest::newRow("weight twice") << "font: bold 700 12px serif" << QString();
        // Only style, variant, weight and stretch can come before the size, so even with normal
        // repeated a fifth part is one too many.
        QTest::newRow("five parts before the size")
            << "font: normal normal normal normal normal 12px serif" << QString();
        QTest::newRow("unitless size") << "font: 12 serif" << QString();
        QTest::newRow("negative size") << "font: -12px serif" << QString();
        // After the slash the next word is read as the line height, and serif is not one.
        QTest::newRow("no line height after the slash") << "font: 12px/ serif" << QString();
        QTest::newRow("empty name in the list") << "font: 12px serif," << QString();
        QTest::newRow("open quote") << "font: 12px 'DejaVu Sans" << QString();
        QTest::newRow("number in a name") << "font: 12px 3D serif" << QString();
        QTest::newRow("system font") << "font: caption" << QString();
        // CSS allows comments and escapes within a value, but a shorthand holding either is left
        // alone rather than interpreted.
        QTest::newRow("comment inside") << "font: 12px /* x */ serif" << QString();
        QTest::newRow("escape inside") << "font: 12px \\73 erif" << QString();
        QTest::newRow("empty") << "font:" << QString();
        // The property name must be exactly font; a longer name that begins with it, as here and
        // in the next row, is not a match.
        QTest::newRow("longhand only") << "font-size: 12px; font-family: serif" << QString();
        QTest::newRow("other property") << "fontsize: 12px serif" << QString();
    }

    void fontShorthandInDeclarations() {
        QFETCH(QString, css);
        QFETCH(QString, expected);
        qsizetype count = -1;
        const QString out = Expanded(css, CssText::Declarations, &count);
        // Text without an expansion must still be written to the output in full, not left empty.
        QCOMPARE(out, expected.isEmpty() ? css : expected);
        // Each expansion names one font-family; counting alone counts the same.
        QCOMPARE(count, expected.count(QLatin1StringView("font-family:")));
        // A null output asks for the count alone, which must agree with the count of the call that
        // writes.
        QCOMPARE(FontShorthandsExpanded(css, CssText::Declarations, nullptr), count);
    }

    // A style sheet: declarations only inside rules, never in selectors, strings or comments.
    void fontShorthandInSheets_data() {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("expected"); // empty: left as written
        const QString bold40 = Longhands("normal", "normal", "bold", "40px", "normal", "serif");
        // The space before the closing brace goes with the value it follows, so the expected text
        // has none there.
        QTest::newRow("rule") << "text { font: bold 40px serif }"
                              << "text { " + bold40 + "}";
        QTest::newRow("two rules, after another declaration")
            << "a{fill:red;font:bold 40px serif}b{font:bold 40px serif;}"
            << "a{fill:red;" + bold40 + "}b{" + bold40 + ";}";
        QTest::newRow("inside a media rule") << "@media screen { .t { font: bold 40px serif } }"
                                             << "@media screen { .t { " + bold40 + "} }";
        // The brace inside the comment must not close the rule, or the shorthand after it would
        // count as outside and stay.
        QTest::newRow("after a comment") << "t{/* a } */font:bold 40px serif}"
                                         << "t{/* a } */" + bold40 + "}";
        QTest::newRow("outside any rule") << "font: bold 40px serif;" << QString();
        // A selector can look just like a declaration: font followed by a colon. Only the opening
        // brace after it tells them apart.
        QTest::newRow("selector") << "font:hover { fill: red }" << QString();
        // The semicolon inside the quotes does not end the declaration, so what follows it is
        // still string text; parentheses shield their content the same way in the last row.
        QTest::newRow("in a string") << "t { content: '; font: bold 40px serif' }" << QString();
        QTest::newRow("in a comment")
            << "t { fill: red } /* t { font: bold 40px serif } */" << QString();
        QTest::newRow("in parentheses") << "t { fill: url(a;font:bold 40px serif) }" << QString();
    }

    void fontShorthandInSheets() {
        QFETCH(QString, css);
        QFETCH(QString, expected);
        qsizetype count = -1;
        QCOMPARE(Expanded(css, CssText::StyleSheet, &count), expected.isEmpty() ? css : expected);
        // The row states only whether anything is expanded; the exact number is held to the
        // counting-only call below.
        QCOMPARE(count > 0, !expected.isEmpty());
        QCOMPARE(FontShorthandsExpanded(css, CssText::StyleSheet, nullptr), count);
    }

    // Every href left in the document points inside it or carries its data, whatever its
    // prefix: SVG 2's plain href, renamed for QtSvg, is refused exactly as xlink:href is.
    void externalPlainHrefsRefused_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("kept"); // the hrefs left, in order
        // Used both in the documents and in the expected lists, so a kept data URL has to come
        // through unchanged.
        const QString png = QStringLiteral("data:image/png;base64,AA==");
        QTest::newRow("file on image")
            << QByteArray("<image href=\"file:///etc/passwd\"/>") << QStringList();
        QTest::newRow("web address on image")
            << QByteArray("<image href=\"http://example.com/a.png\"/>") << QStringList();
        // The fragment does not make this an inside reference: only a value that starts with #
        // points into the same document.
        QTest::newRow("relative path on use")
            << QByteArray("<use href=\"other.svg#a\"/>") << QStringList();
        // Neither capitals in the scheme nor leading spaces may hide an outside reference.
        QTest::newRow("file on use, upper case, padded")
            << QByteArray("<use href=\"  FILE:///etc/passwd#a\"/>") << QStringList();
        QTest::newRow("network path")
            << QByteArray("<image href=\"//host/share/a.png\"/>") << QStringList();
        // SVG 2 ranks href over xlink:href: the inside one beside it is not drawn instead.
        QTest::newRow("outside href beside inside xlink:href")
            << QByteArray("<image href=\"file:///etc/passwd\" xlink:href=\"" + png.toLatin1() +
                          "\"/>")
            << QStringList();
        // Four hrefs go in and three come out: the bare path /etc/passwd is dropped and the others
        // keep their order.
        QTest::newRow("inside ones kept")
            << QByteArray("<use href=\"#r\"/><image href=\"" + png.toLatin1() +
                          "\"/><image href=\"/etc/passwd\"/><use xlink:href=\"#s\"/>")
            << QStringList({"#r", png, "#s"});
        // Renaming the plain href beside an existing xlink:href would give one element the same
        // attribute twice, which is not well-formed, so only the plain one's value remains.
        QTest::newRow("inside href over xlink:href")
            << QByteArray("<use href=\"#r\" xlink:href=\"#s\"/>") << QStringList({"#r"});
    }

    void externalPlainHrefsRefused() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, kept);
        // The rows use the xlink prefix, so the root has to declare it for the input to be
        // well-formed.
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                               "xmlns:xlink=\"http://www.w3.org/1999/xlink\">" +
                               body + "</svg>";
        const QByteArray cleaned = WithoutExternalReferences(svg);
        const Reading reading = Read(cleaned);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        QCOMPARE(reading.hrefs, kept);
        // Searches the raw bytes, so the path may not survive in any other place either, such as a
        // renamed attribute.
        QVERIFY(!cleaned.contains("passwd"));
        // This pattern is also found inside xlink:href, so equal totals here and on the next line
        // mean that no plain href is left.
        QCOMPARE(cleaned.count("href=\""), kept.size());
        QCOMPARE(cleaned.count("xlink:href=\""), kept.size());
        // Cleaning is idempotent: a second pass must find nothing more to change.
        QCOMPARE(WithoutExternalReferences(cleaned), cleaned);
    }

    // What QtSvg is given: plain hrefs as xlink:href with the prefix declared once, shorthands
    // expanded in style attributes and sheets (their pieces joined), well-formed, and stable
    // when cleaned again.
    void documentsRewritten_data() {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QStringList>("hrefs");
        QTest::addColumn<QStringList>("styles");
        QTest::addColumn<QString>("sheet");
        const QString bold40 = Longhands("normal", "normal", "bold", "40px", "normal", "serif");
        QTest::newRow("plain href, xlink undeclared")
            << kHead + "<use href=\"#r\"/></svg>" << QStringList({"#r"}) << QStringList()
            << QString();
        // The prefix is already on the root; declaring it again would repeat an attribute and
        // surface as a reader error.
        QTest::newRow("plain href, xlink declared")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><g><use href=\"#r\"/></g>"
                          "</svg>")
            << QStringList({"#r"}) << QStringList() << QString();
        QTest::newRow("style attribute")
            << kHead + "<text style=\"fill:red; font: bold 40px serif\">a</text></svg>"
            << QStringList() << QStringList({"fill:red; " + bold40}) << QString();
        QTest::newRow("sheet") << kHead + "<style>text{font:bold 40px serif}</style></svg>"
                               << QStringList() << QStringList() << "text{" + bold40 + "}";
        // Neither piece holds the whole shorthand: font:bold ends the CDATA section and 40px serif
        // follows the comment, so it can be found only once the pieces are joined.
        QTest::newRow("sheet in CDATA, split by a comment")
            << kHead + "<style><![CDATA[text{font:bold]]><!-- - --> 40px serif}</style></svg>"
            << QStringList() << QStringList() << "text{" + bold40 + "}";
        // The href forces the document to be rewritten, yet the invalid shorthand on the same
        // element must come through as written.
        QTest::newRow("malformed shorthand beside a plain href")
            << kHead + "<use href=\"#r\" style=\"font: bold serif\"/></svg>" << QStringList({"#r"})
            << QStringList({"font: bold serif"}) << QString();
    }

    void documentsRewritten() {
        QFETCH(QByteArray, svg);
        QFETCH(QStringList, hrefs);
        QFETCH(QStringList, styles);
        QFETCH(QString, sheet);
        const QByteArray cleaned = WithoutExternalReferences(svg);
        // Every row holds something to rewrite, so an unchanged result means the clean-up did
        // nothing.
        QVERIFY(cleaned != svg);
        const Reading reading = Read(cleaned);
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error + "\n" + cleaned));
        QCOMPARE(reading.hrefs, hrefs);
        QCOMPARE(cleaned.count("xlink:href=\""), hrefs.size());
        QCOMPARE(reading.styles, styles);
        QCOMPARE(reading.sheet, sheet);
        // Rows without hrefs say nothing about the prefix, so it is checked only where xlink:href
        // is used.
        if (!hrefs.isEmpty())
            QCOMPARE(reading.xlinkDeclared, 1);
        QCOMPARE(WithoutExternalReferences(cleaned), cleaned);
    }

    // A document with nothing to change, or whose only shorthands are not valid, is QtSvg's as
    // it was written, byte for byte.
    void documentsKept_data() {
        QTest::addColumn<QByteArray>("svg");
        QTest::newRow("nothing to change")
            << kHead + "<!-- a --><rect style=\"font-size:4px\" width=\"4\" height=\"3\"/></svg>";
        // The attribute's shorthand lacks a size and the sheet's lacks a family, so neither place
        // gives a reason to rewrite.
        QTest::newRow("malformed shorthand")
            << kHead + "<text style=\"font: bold serif\">a</text><style>t{font:1px}</style></svg>";
        // The reference is already in the form QtSvg is given and points inside the document.
        QTest::newRow("xlink:href inside") << QByteArray(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
            "><use xlink:href=\"#r\"/></svg>");
    }

    void documentsKept() {
        QFETCH(QByteArray, svg);
        QCOMPARE(WithoutExternalReferences(svg), svg);
    }

    // The growth the shorthands cause is bounded: past kMaxFontShorthands none is expanded (and a
    // document kept for them alone is kept as it was), up to it all are.
    void fontShorthandCap_data() {
        QTest::addColumn<qsizetype>("shorthands");
        QTest::addColumn<bool>("plainHref");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("at the cap") << picture::protocol::kMaxFontShorthands << false << true;
        QTest::newRow("past the cap")
            << picture::protocol::kMaxFontShorthands + 1 << false << false;
        // The cap switches off only the expansion: the href is still renamed, so the document
        // changes while its shorthands stay.
        QTest::newRow("past the cap, with a plain href")
            << picture::protocol::kMaxFontShorthands + 1 << true << false;
    }

    void fontShorthandCap() {
        QFETCH(qsizetype, shorthands);
        QFETCH(bool, plainHref);
        QFETCH(bool, expanded);
        // Half in style attributes, half in one sheet.
        QByteArray svg = kHead + "<style>";
        // The halving rounds down and the second loop takes the rest: 5 shorthands give 2 in the
        // sheet and 3 in attributes. The cap therefore has to be held against the total for the
        // document, not against either place alone.
        for (qsizetype i = 0; i < shorthands / 2; ++i)
            svg += "t{font:1px a}";
        svg += "</style>";
        for (qsizetype i = shorthands / 2; i < shorthands; ++i)
            svg += "<g style=\"font:1px a\"/>";
        if (plainHref)
            svg += "<use href=\"#t\"/>";
        svg += "</svg>";
        const QByteArray cleaned = WithoutExternalReferences(svg);
        // All or nothing: past the cap every shorthand is still there, not just the ones beyond
        // it. Expanded text cannot match this pattern, since it writes font-size:1px and
        // font-family:a separately.
        QCOMPARE(cleaned.count("font:1px a"), expanded ? 0 : shorthands);
        QCOMPARE(cleaned.count("font-family:a"), expanded ? shorthands : 0);
        // The bytes stay the same only when neither an expansion nor a renamed href calls for a
        // rewrite.
        QCOMPARE(cleaned == svg, !expanded && !plainHref);
        QCOMPARE(cleaned.count("xlink:href=\"#t\""), plainHref ? 1 : 0);
    }
};

// Supplies main(). The class with Q_OBJECT is defined in this source file, so its moc output has
// to be included after it.
QTEST_MAIN(TestSvgData)
#include "test_svg_data.moc"
