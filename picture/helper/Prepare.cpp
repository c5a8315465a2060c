// Loads ahead of the lock-down what the decoders would otherwise load while decoding.
#include "Prepare.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

namespace picture::helper {

namespace {

// Creating a reader for a format loads the plugin that reads it.
void LoadReader(const QByteArray& format) {
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    QImageReader reader(&empty, format);
    reader.setAutoDetectImageFormat(false);
    reader.canRead();
}

void Append(FcStrList* list, std::vector<std::string>& paths) {
    if (list == nullptr) {
        return;
    }
    while (const FcChar8* path = FcStrListNext(list)) {
        paths.emplace_back(reinterpret_cast<const char*>(path));
    }
    FcStrListDone(list);
}

// Where the fonts Qt draws text with are, as fontconfig was configured on this machine.
std::vector<std::string> FontPaths() {
    std::vector<std::string> paths;
    FcConfig* config = FcConfigGetCurrent();
    Append(FcConfigGetFontDirs(config), paths);
    Append(FcConfigGetConfigFiles(config), paths);
    Append(FcConfigGetCacheDirs(config), paths);
    return paths;
}

// libemf2svg converts the metafile's text (UTF-16, UTF-32) with iconv, which loads each converter
// from the C library's gconv folder on first use, whatever text the file holds.
std::string ConverterFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&iconv_open), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    std::string library = info.dli_fname;
    return library.substr(0, library.rfind('/') + 1) + "gconv";
}

} // namespace

std::vector<std::string> PrepareDecoders(const Request& request) {
    using protocol::PictureKind;
    switch (request.kind) {
    case PictureKind::Jpeg:
        return {}; // our own reader: nothing to load, nothing to read
    case PictureKind::Wmf:
        // libwmf draws text with the Type 1 fonts of its own and Ghostscript's font maps.
        return {"/etc/libwmf.fontmap", "/var/lib/ghostscript/fonts", "/usr/share/fonts"};
    case PictureKind::Emf:
    case PictureKind::Svg: {
        // A vector picture may embed pictures of any format Qt reads, and draws text.
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            LoadReader(format);
        }
        QFontDatabase::families();
        std::vector<std::string> paths = FontPaths();
        if (request.kind == PictureKind::Emf) {
            paths.push_back(ConverterFolder());
        }
        return paths;
    }
    case PictureKind::Bitmap:
        LoadReader("bmp");
        return {};
    case PictureKind::Icon:
        LoadReader("ico");
        return {};
    case PictureKind::QtFormat:
        LoadReader(QByteArray::fromStdString(request.format));
        return {};
    }
    return {};
}

} // namespace picture::helper
