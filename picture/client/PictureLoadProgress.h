// Waits for a picture load with the window painted and shielded from input, offering Cancel.
#pragma once

#include "picture/client/PictureJob.h"
#include "picture/client/PictureLoader.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace picture::client {

// How long a load runs before the progress window appears.
constexpr int kProgressDelayMs = 300;

// Waits for a started job while window keeps painting and receives no input. After
// kProgressDelayMs a small progress window with Cancel appears; Cancel ends the helper at once.
// Jobs the player waits for this way are started with the budget kAttended.
// Returns nothing when cancelled; throws tk::Exception when the load fails.
std::optional<LoadedPicture> WaitShowingProgress(QWidget* window, PictureJob& job);

// Loads path rendered at each of targets, waited for through WaitShowingProgress, within the
// budget kAttended.
std::optional<LoadedPicture> LoadPictureShowingProgress(QWidget* window, const QString& path,
                                                        const std::vector<QSize>& targets);

} // namespace picture::client
