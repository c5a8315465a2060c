// Where the picture helper program is.
#pragma once

#include <QString>

namespace picture::client {

// $TESSAROLL_PICTURE_HELPER if set; else the installed copy in the library-exec folder relative
// to the running program (so any install prefix works); else the copy in the build tree. Empty if
// none exists.
QString PictureHelperPath();

} // namespace picture::client
