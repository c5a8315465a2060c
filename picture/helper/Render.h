// Decodes one picture file by its kind and renders it at the sizes the game asked for.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace picture::helper {

struct Request {
    QString kind; // the file's extension in lower case; jpeg is also "jpg"
    QString path;
    // false: one rendering per size, stretched to it; true: one rendering fitted inside sizes[0]
    // keeping proportions, never enlarged (a preview).
    bool fit = false;
    std::vector<QSize> sizes;
};

struct Result {
    bool loaded = false;
    int jpegCode = 0; // libjpeg's message number when a JPEG failed
    QSize own;
    bool drawnAtOwnSize = false;
    std::vector<QImage> renderings; // Format_ARGB32_Premultiplied, one per target
};

// Files larger than this are refused before reading: no picture within the pixel limits needs
// more, and a sparse or endless file must not be read to its end.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

// Whether kind needs a GUI application object (vector pictures are drawn with text).
bool NeedsGui(const QString& kind);

// Never throws; every failure is a Result that did not load.
Result Render(const Request& request);

} // namespace picture::helper
