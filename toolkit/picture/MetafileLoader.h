// Loads EMF and WMF pictures through the tessaroll-metafile helper, run as a limited child process.
#pragma once

#include "LoadRequest.h"
#include "PictureLoader.h"

#include <QString>

namespace tk::detail {

// Where the helper program is: $TESSAROLL_METAFILE_HELPER, next to the running program, in the
// build tree, then the installed libexec folder. Empty if none exists.
QString MetafileHelperPath();

// Throws tk::Exception("Metafile is not valid") for any failure of the helper or of its output.
LoadedPicture LoadMetafile(const QString& path, bool enhanced, const LoadRequest& request);

} // namespace tk::detail
