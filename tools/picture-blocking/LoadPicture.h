// A picture loaded through the game's picture job, waited for in a local event loop: for tools and
// tests, which have no window to keep alive meanwhile.
#pragma once

#include "picture/client/HelperLaunch.h"
#include "picture/client/PictureLoader.h"

#include <QSize>
#include <QString>

#include <vector>

namespace picture::blocking {

// Loads a picture by extension (case-insensitive) and renders it at each target size, in the
// picture helper within budget. Throws tk::Exception with the error box's text on any failure.
client::LoadedPicture LoadPicture(const QString& path, const std::vector<QSize>& targets,
                                  client::LoadBudget budget = client::kUnattended);

// For a preview: the picture reduced to fit inside box keeping its proportions (never enlarged),
// as the only rendering. Icons are treated like any other picture here.
client::LoadedPicture LoadPicturePreview(const QString& path, QSize box);

} // namespace picture::blocking
