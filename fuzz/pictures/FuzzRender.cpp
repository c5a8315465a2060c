// What the fuzz targets of the whole-picture decoders share: rendering an input as the helper does.
#include "fuzz/pictures/FuzzRender.h"

#include <sys/mman.h>
#include <unistd.h>

namespace fuzz {

void RenderInput(picture::protocol::PictureKind kind, const std::uint8_t* data, std::size_t size) {
    // The helper reads the file the game opened; an anonymous file in memory stands in for it.
    const int fd = ::memfd_create("picture", MFD_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (::write(fd, data, size) == static_cast<ssize_t>(size) && ::lseek(fd, 0, SEEK_SET) == 0) {
        picture::helper::Request request;
        request.kind = kind;
        request.fd = fd;
        request.sizes = {{40, 30}, {16, 10}}; // tiny: the same reduction, many more inputs
        picture::helper::DecodeWithCodecs(request);
    }
    ::close(fd);
}

} // namespace fuzz
