// Writes the helper's reply (HelperReply.h) on standard output.
#include "picture/helper/Reply.h"

#include <bit>
#include <cerrno>
#include <vector>

#include <unistd.h>

namespace picture::helper {

static_assert(std::endian::native == std::endian::little,
              "the reply's fields and pixels are sent little-endian as they lie in memory");

namespace {

// Straight to the descriptor: a C stream would first ask whether it is a terminal, an ioctl the
// locked-down helper may not make.
bool WriteAll(const void* data, std::size_t size) {
    // write may take only part of the data, so the loop advances past what went out: of 100000
    // bytes with 65536 taken, 34464 remain for the next turn. A size of zero succeeds without a
    // call.
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes, size);
        // A signal arrived before any byte was written, so the same bytes are offered again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool WriteReply(const Result& result) {
    using namespace protocol;
    // These eight words are sent whatever the outcome, so a failed load's reply is exactly 32
    // bytes. Fields that do not apply are zero, which keeps the rest at fixed positions.
    std::vector<std::uint32_t> fields = {
        kMagic,
        kVersion,
        result.loaded ? kLoaded : static_cast<std::uint32_t>(result.failure),
        !result.loaded && result.failure == Failure::Jpeg
            ? static_cast<std::uint32_t>(result.jpegCode)
            : 0,
        result.loaded ? static_cast<std::uint32_t>(result.own.width) : 0,
        result.loaded ? static_cast<std::uint32_t>(result.own.height) : 0,
        result.drawnAtOwnSize ? kDrawnAtOwnSize : 0,
        result.loaded ? static_cast<std::uint32_t>(result.renderings.size()) : 0,
    };
    // All sizes precede all pixels: two renderings make 8 + 4 words, 48 bytes.
    if (result.loaded) {
        for (const Raster& raster : result.renderings) {
            fields.push_back(static_cast<std::uint32_t>(raster.size.width));
            fields.push_back(static_cast<std::uint32_t>(raster.size.height));
        }
    }
    if (!WriteAll(fields.data(), fields.size() * sizeof(std::uint32_t))) {
        return false;
    }
    if (result.loaded) {
        // Pixels go out in the order of the sizes with nothing between them, so each bgra must
        // hold exactly the bytes its size implies.
        for (const Raster& raster : result.renderings) {
            if (!WriteAll(raster.bgra.data(), raster.bgra.size())) {
                return false;
            }
        }
    }
    return true;
}

} // namespace picture::helper
