// tessaroll-picture-helper: decodes one picture file and answers with its finished renderings.
//
// Every picture decoder the game uses (libjpeg, Qt's image readers, libemf2svg with QtSvg, libwmf)
// runs here, in a throw-away process that the game starts under address-space, CPU and wall-clock
// limits: a hostile file can make a decoder crash, abort, run for minutes or ask for gigabytes,
// and none of that may happen inside the game.
//
// The request is laid out in HelperRequest.h, the reply on standard output in HelperReply.h.
// Before it reads the file the helper locks itself down (Sandbox.h). The exit status is 0
// whenever a whole reply was written, loaded or not.

#include "HelperReply.h"
#include "HelperRequest.h"
#include "Prepare.h"
#include "Render.h"
#include "Sandbox.h"
#ifdef TESSAROLL_HELPER_PROBES
#include "Probe.h"
#endif

#include <QGuiApplication>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "renderings are sent as little-endian BGRA");

int Usage() {
    std::fputs("usage: tessaroll-picture-helper KIND FORMAT fill|fit WIDTH HEIGHT [WIDTH "
               "HEIGHT...] <FILE\n",
               stderr);
    return 2;
}

bool ParseSide(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > picture::protocol::kMaxSide) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool ParseKind(const char* text, picture::protocol::PictureKind& kind) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > picture::protocol::kLastPictureKind) {
        return false;
    }
    kind = static_cast<picture::protocol::PictureKind>(v);
    return true;
}

bool WriteAll(const void* data, std::size_t size) {
    return std::fwrite(data, 1, size, stdout) == size;
}

bool WriteFields(const std::vector<std::uint32_t>& fields) {
    std::vector<std::uint32_t> little(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        little[i] = qToLittleEndian(fields[i]);
    }
    return WriteAll(little.data(), little.size() * sizeof(std::uint32_t));
}

bool WriteReply(const picture::helper::Result& result) {
    using namespace picture::protocol;
    std::vector<std::uint32_t> fields = {
        kMagic,
        kVersion,
        result.loaded ? kLoaded : static_cast<std::uint32_t>(result.failure),
        !result.loaded && result.failure == Failure::Jpeg
            ? static_cast<std::uint32_t>(result.jpegCode)
            : 0,
        result.loaded ? static_cast<std::uint32_t>(result.own.width()) : 0,
        result.loaded ? static_cast<std::uint32_t>(result.own.height()) : 0,
        result.drawnAtOwnSize ? kDrawnAtOwnSize : 0,
        result.loaded ? static_cast<std::uint32_t>(result.renderings.size()) : 0,
    };
    if (result.loaded) {
        for (const QImage& image : result.renderings) {
            fields.push_back(static_cast<std::uint32_t>(image.width()));
            fields.push_back(static_cast<std::uint32_t>(image.height()));
        }
    }
    if (!WriteFields(fields)) {
        return false;
    }
    if (result.loaded) {
        for (const QImage& image : result.renderings) {
            const std::size_t row = static_cast<std::size_t>(image.width()) * 4;
            for (int y = 0; y < image.height(); ++y) {
                if (!WriteAll(image.constScanLine(y), row)) {
                    return false;
                }
            }
        }
    }
    return std::fflush(stdout) == 0;
}

} // namespace

int main(int argc, char** argv) {
    picture::helper::DieWithParent();
    if (argc < 6 || argc % 2 != 0) {
        return Usage();
    }
    picture::helper::Request request;
    if (!ParseKind(argv[1], request.kind)) {
        return Usage();
    }
    request.format = argv[2];
    request.fd = STDIN_FILENO;
    const std::string mode = argv[3];
    if (mode != picture::protocol::kFill && mode != picture::protocol::kFit) {
        return Usage();
    }
    request.fit = mode == picture::protocol::kFit;
    long long pixels = 0;
    for (int i = 4; i + 1 < argc; i += 2) {
        int width = 0, height = 0;
        if (!ParseSide(argv[i], width) || !ParseSide(argv[i + 1], height)) {
            return Usage();
        }
        request.sizes.emplace_back(width, height);
        pixels += static_cast<long long>(width) * height;
    }
    if (request.fit && request.sizes.size() != 1) {
        return Usage();
    }
    if (pixels > picture::protocol::kMaxRenderingPixels) {
        return Usage();
    }

    // Drawing text needs a GUI application object; the raster readers do not, and starting one
    // costs more than reading a small picture.
    std::unique_ptr<QGuiApplication> app;
    if (picture::helper::NeedsGui(request.kind)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Everything the decoders load is loaded now, before the helper gives up its rights.
    const std::vector<std::string> readable = picture::helper::PrepareDecoders(request);
#ifdef TESSAROLL_HELPER_PROBES
    if (!picture::helper::SkipLockDown()) {
        picture::helper::LockDown(readable);
    }
    if (const int status = picture::helper::RunProbe(); status >= 0) {
        return status;
    }
#else
    picture::helper::LockDown(readable);
#endif
    return WriteReply(picture::helper::Render(request)) ? 0 : 1;
}
