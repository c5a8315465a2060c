// A picture as the game keeps it once loaded, and the names of the files that load.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace picture::client {

struct LoadedPicture {
    QSize size;                  // the picture's own size in pixels
    bool drawnAtOwnSize = false; // icons: drawn at their own size at the top-left corner
    // One per requested target size, each exactly that size, Format_ARGB32_Premultiplied;
    // stretched to the whole target without keeping proportions; for icons the icon at its own
    // size at (0,0) and fully transparent elsewhere (clipped if larger).
    std::vector<QImage> renderings;
};

// The open dialog's name filters: the seven standard entries, then one per extra format Qt reads.
// The first, "All", names every extension that loads, the six classic ones first.
QStringList PictureNameFilters();

} // namespace picture::client
