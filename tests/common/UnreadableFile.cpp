// A file no one but root may read, in a folder anyone may search.
#include "tests/common/UnreadableFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace testenv {

UnreadableFile::UnreadableFile(const QString& name, const QByteArray& bytes)
    : path_(dir_.filePath(name)) {
    // A temporary folder is made for its owner alone, so it is opened to 0755 before the file
    // inside can be reached by another user.
    if (!dir_.isValid() || ::chmod(QFile::encodeName(dir_.path()).constData(), 0755) != 0) {
        error_ = "no temporary folder anyone may search";
        return;
    }
    QFile out(path_);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        error_ = "the file could not be written";
        return;
    }
    // write may only have filled QFile's buffer; closing flushes it. Mode 0 comes last, since
    // afterwards a caller other than root could not open the file to fill it.
    out.close();
    if (::chmod(QFile::encodeName(path_).constData(), 0) != 0) {
        error_ = std::string("chmod 000: ") + std::strerror(errno);
    }
}

std::string UnreadableFile::Reachable(const QString& path) {
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return "cannot reach " + path.toStdString() + ": " + std::strerror(errno);
    }
    // stat needs search permission on the folders but none on the file, so it succeeds at mode
    // 000.
    if ((st.st_mode & 0777) != 0) {
        return path.toStdString() + " is not mode 000";
    }
    return {};
}

} // namespace testenv
