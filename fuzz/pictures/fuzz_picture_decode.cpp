// Fuzzes the picture helper's decoding of a file whose kind the first input byte chooses.
#include "Render.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <iterator>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Kind {
    picture::protocol::PictureKind kind;
    const char* format;
};

// A picture declared larger than this costs only time, the same code at any size: skipping it
// keeps a run at thousands of inputs. Qt's readers know the header of every kind tried here.
constexpr long long kMaxDeclaredPixels = 1024 * 1024;

bool DeclaredTooLarge(const std::uint8_t* data, std::size_t size, const char* format) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize declared = reader.size();
    // A top-down bitmap declares a negative height.
    return std::llabs(static_cast<long long>(declared.width()) * declared.height()) >
           kMaxDeclaredPixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using picture::protocol::PictureKind;
    static const Kind kKinds[] = {{PictureKind::Jpeg, "jpg"},     {PictureKind::Bitmap, "bmp"},
                                  {PictureKind::Icon, "ico"},     {PictureKind::QtFormat, "png"},
                                  {PictureKind::QtFormat, "gif"}, {PictureKind::QtFormat, "tif"},
                                  {PictureKind::QtFormat, "webp"}};
    if (size < 1)
        return 0;
    const Kind& kind = kKinds[data[0] % std::size(kKinds)];
    if (DeclaredTooLarge(data + 1, size - 1, kind.format))
        return 0;
    // The helper reads the file the game opened; an anonymous file in memory stands in for it.
    const int fd = ::memfd_create("picture", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::write(fd, data + 1, size - 1) == static_cast<ssize_t>(size - 1) &&
        ::lseek(fd, 0, SEEK_SET) == 0) {
        picture::helper::Request request;
        request.kind = kind.kind;
        request.format = kind.format;
        request.fd = fd;
        request.sizes = {{40, 30}, {16, 10}}; // tiny: the same reduction, many more inputs
        picture::helper::Render(request);
    }
    ::close(fd);
    return 0;
}
