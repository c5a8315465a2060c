// Where the shared corpus of real picture files is.
#include "tests/common/PictureCorpus.h"

#include <QDir>

namespace testenv {

QString PictureCorpusDir() {
    const QString fromEnvironment = qEnvironmentVariable("TESSAROLL_PICTURE_CORPUS");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QDir::cleanPath(QStringLiteral(TESSAROLL_SOURCE_DIR "/../shared/testdata/pictures"));
}

} // namespace testenv
