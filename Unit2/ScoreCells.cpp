// The statistics table as the grid shows it: each cell's bytes decoded for the screen.
#include "ScoreCells.h"

#include "CellText.h"

#include <string>

QString ScoreCells::Cell(qint64 col, qint64 row) const {
    std::string scratch;
    std::string_view text = table_.CellText(col, row, scratch);
    if (text.size() > kShownBytes) {
        // Cut before a UTF-8 continuation byte so that a valid text stays valid.
        std::size_t cut = kShownBytes;
        while (cut > kShownBytes - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text = text.substr(0, cut);
    }
    return DecodeCellText(text);
}
