// The statistics table as the grid shows it: each cell's bytes decoded for the screen.
#include "ScoreCells.h"

#include "CellText.h"

QString ScoreCells::Cell(qint64 col, qint64 row) const {
    std::string_view text = table_.CellText(col, row);
    if (text.size() <= kShownBytes) {
        return DecodeCellText(text);
    }
    // The whole cell decides how it is shown, though only its start is.
    auto known = utf8_.find({col, row});
    if (known == utf8_.end()) {
        known = utf8_.emplace(std::pair{col, row}, IsUtf8(text)).first;
    }
    const bool utf8 = known->second;
    std::size_t cut = kShownBytes;
    // Cut before a UTF-8 continuation byte so that a valid text stays valid.
    while (utf8 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return DecodeCellText(text.substr(0, cut), utf8);
}
