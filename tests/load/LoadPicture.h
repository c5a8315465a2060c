// A picture loaded through the game's picture job, waited for in a local event loop: for tests,
// which have no window to keep alive meanwhile.
#pragma once

#include "picture/client/PictureLoader.h"
#include "picture/runner/HelperLaunch.h"

#include <QSize>
#include <QString>

#include <vector>

namespace testload {

// Loads a picture by extension (case-insensitive) and renders it at each target size, in the
// picture helper within budget. Throws tk::Exception with the error box's text on any failure.
picture::client::LoadedPicture
LoadPicture(const QString& path, const std::vector<QSize>& targets,
            picture::runner::LoadBudget budget = picture::runner::kUnattended);

// For a preview: the picture reduced to fit inside box keeping its proportions (never enlarged),
// as the only rendering. Icons are treated like any other picture here.
picture::client::LoadedPicture LoadPicturePreview(const QString& path, QSize box);

} // namespace testload
