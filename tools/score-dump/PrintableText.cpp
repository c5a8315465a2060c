// A cell's text made safe to print on a terminal, for score-dump.
#include "tools/score-dump/PrintableText.h"

#include "scores/ScoreTable.h"

#include <QString>

namespace {

// ESC, CSI and the like start terminal commands; a tab is harmless.
bool IsControl(char16_t c) {
    return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QByteArray PrintableCellText(std::string_view bytes) {
    const QString text = DecodeCellText(bytes);
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (IsControl(c.unicode())) {
            shown += QStringLiteral("\\x%1").arg(static_cast<uint>(c.unicode()), 2, 16,
                                                 QLatin1Char('0'));
        } else if (c == QLatin1Char('\\')) {
            shown += QLatin1String("\\\\");
        } else {
            shown += c;
        }
    }
    return shown.toUtf8();
}
