// A push button with a two-state glyph: the first image when enabled, the second when disabled.
#include "BitBtn.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>

namespace tk {

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {}

void TBitBtn::SetGlyph(const QString& path) {
    glyph_ = path;
    Rebuild();
}

void TBitBtn::SetNumGlyphs(int count) {
    numGlyphs_ = std::max(1, count);
    Rebuild();
}

void TBitBtn::Rebuild() {
    QImage sheet = glyph_.isEmpty() ? QImage() : QImage(glyph_);
    if (sheet.isNull()) {
        setIcon(QIcon());
        return;
    }
    sheet = sheet.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = sheet.pixel(0, sheet.height() - 1);
    for (int y = 0; y < sheet.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
            if (line[x] == transparent) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    const int width = sheet.width() / numGlyphs_;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(sheet.copy(0, 0, width, sheet.height())), QIcon::Normal);
    if (numGlyphs_ >= 2) {
        icon.addPixmap(QPixmap::fromImage(sheet.copy(width, 0, width, sheet.height())),
                       QIcon::Disabled);
    }
    setIcon(icon);
    setIconSize(QSize(width, sheet.height()));
}

} // namespace tk
