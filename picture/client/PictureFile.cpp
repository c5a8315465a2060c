// Opens a picture file for reading, failing with a message that names the file and the reason.
#include "PictureFile.h"

#include "Exception.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace picture::client {

namespace {

[[noreturn]] void Fail(const QString& path, int error) {
    throw tk::Exception(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

FilePtr OpenPictureFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking only for the open itself, so a named pipe cannot stall the game.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        Fail(path, errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A folder opens fine on Linux and only fails at the first read; say so now.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        Fail(path, error);
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int error = errno;
        ::close(fd);
        Fail(path, error);
    }
    return FilePtr(f);
}

} // namespace picture::client
