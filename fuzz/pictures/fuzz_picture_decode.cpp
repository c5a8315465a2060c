// Fuzzes the picture helper's decoding of a file whose kind the first input byte chooses.
#include "picture/helper/Render.h"
#include "picture/protocol/PictureKinds.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <iterator>

#include <sys/mman.h>
#include <unistd.h>

namespace {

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
    // The extensions tried, in the order of the first byte (scripts/fuzz.sh seeds by it); the
    // table of kinds tells each one's kind, as it does for the game.
    static const char* const kFormats[] = {"jpg", "bmp", "ico", "png", "gif", "tif", "webp"};
    if (size < 1)
        return 0;
    const char* format = kFormats[data[0] % std::size(kFormats)];
    const picture::protocol::KindRow* row = picture::protocol::RowOfExtension(format);
    if (DeclaredTooLarge(data + 1, size - 1, format))
        return 0;
    // The helper reads the file the game opened; an anonymous file in memory stands in for it.
    const int fd = ::memfd_create("picture", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (::write(fd, data + 1, size - 1) == static_cast<ssize_t>(size - 1) &&
        ::lseek(fd, 0, SEEK_SET) == 0) {
        picture::helper::Request request;
        request.kind = row != nullptr ? row->kind : picture::protocol::PictureKind::QtFormat;
        request.format = format;
        request.fd = fd;
        request.sizes = {{40, 30}, {16, 10}}; // tiny: the same reduction, many more inputs
        picture::helper::Render(request);
    }
    ::close(fd);
    return 0;
}
