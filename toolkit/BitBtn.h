// A push button with a two-state glyph: the first image when enabled, the second when disabled.
#pragma once

#include <QPushButton>

namespace tk {

class TBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)

  public:
    explicit TBitBtn(QWidget* parent = nullptr);

    QString Glyph() const { return glyph_; }
    // A bitmap of NumGlyphs images side by side; the colour of its bottom-left pixel is
    // transparent.
    void SetGlyph(const QString& path);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);

  private:
    void Rebuild();
    QString glyph_;
    int numGlyphs_ = 1;
};

} // namespace tk
