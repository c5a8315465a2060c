// Loads a picture file by its extension and renders it at the sizes it is shown at.
#pragma once

#include "HelperLaunch.h"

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

// Loads a picture by extension (case-insensitive) and renders it at each target size, in the
// picture helper within budget; waits for it in a local event loop. Throws tk::Exception with the
// user-facing message on any failure.
LoadedPicture LoadPicture(const QString& path, const std::vector<QSize>& targets,
                          LoadBudget budget = kUnattended);

// For a preview: the picture reduced to fit inside box keeping its proportions (never enlarged),
// as the only rendering. Icons are treated like any other picture here.
LoadedPicture LoadPicturePreview(const QString& path, QSize box);

// The open dialog's name filters: the seven standard entries, then one per extra format Qt reads.
// The first, "All", names every extension that loads, the six classic ones first.
QStringList PictureNameFilters();

} // namespace picture::client
