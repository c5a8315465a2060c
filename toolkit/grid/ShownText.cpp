// How much of a cell's text painting needs: a leading part that fills the cell, cut where the
// rest cannot change how that part is drawn.
#include "toolkit/grid/ShownText.h"

#include <QFontMetrics>

#include <algorithm>
#include <vector>

namespace tk {

namespace {

// Texts this short are laid out whole: nothing to save.
constexpr qsizetype kShort = 64;

// Finds cut places from the start of a text onwards. A place is safe when the text before it
// is laid out the same with or without what follows: in a left-to-right line that holds once
// the text so far has no right-to-left character, or when the character at the place is
// strongly left-to-right and no bracket before it is still open. Explicit embeddings and
// isolates make every place unsafe.
class CutFinder {
  public:
    explicit CutFinder(const QString& text) : text_(text) {}

    // The first safe place at or after `from` (never going back), or the text's size.
    qsizetype SafeAtOrAfter(qsizetype from) {
        for (; at_ < text_.size(); ++at_) {
            if (at_ >= from && Safe()) {
                return at_;
            }
            Take(text_[at_]);
            if (unsafe_) {
                return at_ = text_.size();
            }
        }
        return text_.size();
    }

  private:
    bool Safe() const {
        // Never inside a surrogate pair or before a combining mark.
        const QChar c = text_[at_];
        if (c.isLowSurrogate() || c.isMark() || c.unicode() == 0x200D ||
            (at_ > 0 && text_[at_ - 1].unicode() == 0x200D)) {
            return false;
        }
        return !rightToLeft_ || (c.direction() == QChar::DirL && open_.empty());
    }

    void Take(QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
            rightToLeft_ = true;
            break;
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            unsafe_ = true;
            break;
        default:
            break;
        }
        // Bracket pairs take their direction from what they enclose.
        if (c.category() == QChar::Punctuation_Open && c.hasMirrored()) {
            open_.push_back(c.mirroredChar());
        } else if (c.category() == QChar::Punctuation_Close && c.hasMirrored()) {
            const auto match = std::find(open_.rbegin(), open_.rend(), c);
            if (match != open_.rend()) {
                open_.erase(std::prev(match.base()), open_.end());
            }
        }
    }

    const QString& text_;
    qsizetype at_ = 0;
    bool rightToLeft_ = false;
    bool unsafe_ = false;
    // The closing brackets awaited, innermost last.
    std::vector<QChar> open_;
};

} // namespace

QString ShownText(const QString& text, const QFontMetrics& metrics, int width) {
    if (text.size() <= kShort) {
        return text;
    }
    // Glyphs next to a cut may be shaped differently, so the part runs well past the cell.
    const int wanted = std::max(width, 0) + 2 * metrics.height();
    CutFinder cuts(text);
    qsizetype length = kShort;
    for (;;) {
        length = cuts.SafeAtOrAfter(length);
        if (length >= text.size()) {
            return text;
        }
        const QString part = text.left(length);
        if (metrics.horizontalAdvance(part) >= wanted) {
            return part;
        }
        length *= 2;
    }
}

} // namespace tk
