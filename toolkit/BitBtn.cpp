// A push button with a two-state glyph: the first image when enabled, the second when disabled.
#include "toolkit/BitBtn.h"

#include "toolkit/ArtworkFile.h"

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

namespace {

// The glyph sheet with its bottom-left colour made transparent, or a null image.
QImage GlyphSheet(const QString& path) {
    QImage sheet(path);
    if (sheet.isNull()) {
        return sheet;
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
    return sheet;
}

// Adds the sheet's glyphs to icon, tagged with ratio so that the icon picks the drawing made
// for the screen it is shown on.
void AddGlyphs(QIcon& icon, const QImage& sheet, int count, qreal ratio) {
    const int width = sheet.width() / count;
    const auto glyph = [&](int n) {
        QPixmap pixmap = QPixmap::fromImage(sheet.copy(n * width, 0, width, sheet.height()));
        pixmap.setDevicePixelRatio(ratio);
        return pixmap;
    };
    icon.addPixmap(glyph(0), QIcon::Normal);
    if (count >= 2) {
        icon.addPixmap(glyph(1), QIcon::Disabled);
    }
}

} // namespace

void TBitBtn::Rebuild() {
    const QImage sheet = glyph_.isEmpty() ? QImage() : GlyphSheet(glyph_);
    if (sheet.isNull()) {
        setIcon(QIcon());
        return;
    }
    QIcon icon;
    AddGlyphs(icon, sheet, numGlyphs_, 1.0);
    const QImage dense = GlyphSheet(TwoTimesPath(glyph_));
    if (dense.size() == sheet.size() * 2) {
        AddGlyphs(icon, dense, numGlyphs_, 2.0);
    }
    setIcon(icon);
    setIconSize(QSize(sheet.width() / numGlyphs_, sheet.height()));
}

} // namespace tk
