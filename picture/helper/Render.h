// Decodes one picture file by its kind and renders it at the sizes the game asked for.
#pragma once

#include "HelperReply.h"
#include "HelperRequest.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <vector>

namespace picture::helper {

struct Request {
    protocol::PictureKind kind = protocol::PictureKind::Jpeg;
    QByteArray format; // the name of Qt's reader, for the kinds Qt reads
    int fd = -1;       // the picture file, read from its start; left open
    // false: one rendering per size, stretched to it; true: one rendering fitted inside sizes[0]
    // keeping proportions, never enlarged (a preview).
    bool fit = false;
    std::vector<QSize> sizes;
};

struct Result {
    bool loaded = false;
    protocol::Failure failure = protocol::Failure::NotValid; // when not loaded
    int jpegCode = 0;                                        // with Failure::Jpeg
    QSize own;
    bool drawnAtOwnSize = false;
    std::vector<QImage> renderings; // Format_ARGB32_Premultiplied, one per target
};

// Picture files larger than this are refused before reading: no picture within the pixel limits
// needs more, and a sparse file must not be read to its end.
constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;

// Whether kind needs a GUI application object (vector pictures are drawn with text).
bool NeedsGui(protocol::PictureKind kind);

// Never throws; every failure is a Result that did not load.
Result Render(const Request& request);

} // namespace picture::helper
