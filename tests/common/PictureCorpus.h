// Where the shared corpus of real picture files is: TESSAROLL_PICTURE_CORPUS, else the
// testdata folder beside the source tree.
#pragma once

#include <QString>

namespace testenv {

QString PictureCorpusDir();

} // namespace testenv
