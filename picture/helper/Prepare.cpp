// Loads ahead of the lock-down what the decoders would otherwise load while decoding.
#include "picture/helper/Prepare.h"

#include "picture/helper/Sandbox.h"
#include "picture/helper/WmfToRaster.h"
#include "picture/protocol/PictureKinds.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>
#include <deque>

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

// Whether path lies in folder (or is it).
bool Inside(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/' || folder.back() == '/');
}

// The player's home, where fontconfig finds it: neither its fonts nor its font cache are system
// font data. (The game passes no HOME, and fontconfig then looks in no home at all.)
std::vector<std::string> Homes() {
    std::vector<std::string> homes;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        homes.emplace_back(home);
    }
    return homes;
}

void Append(FcStrList* list, const std::vector<std::string>& homes,
            std::vector<std::string>& paths) {
    if (list == nullptr) {
        return;
    }
    while (const FcChar8* entry = FcStrListNext(list)) {
        const std::string path = reinterpret_cast<const char*>(entry);
        bool theirs = path.empty() || path[0] != '/';
        for (const std::string& home : homes) {
            theirs = theirs || Inside(path, home);
        }
        if (!theirs) {
            paths.push_back(path);
        }
    }
    FcStrListDone(list);
}

// Where the fonts Qt draws text with are, as fontconfig was configured on this machine, but for
// anything in the player's home.
std::vector<std::string> FontPaths() {
    const std::vector<std::string> homes = Homes();
    std::vector<std::string> paths;
    FcConfig* config = FcConfigGetCurrent();
    Append(FcConfigGetFontDirs(config), homes, paths);
    Append(FcConfigGetConfigFiles(config), homes, paths);
    Append(FcConfigGetCacheDirs(config), homes, paths);
    return paths;
}

// Where no Landlock lets the helper open its fonts later, the faces of the families that pictures
// name most are opened now; FreeType maps each file whole, and Qt keeps the face while a font
// using it lives. Text in any other family falls back to them.
void OpenCommonFonts() {
    static std::deque<QFontMetrics> kept;
    for (const char* family : {"sans-serif", "serif", "monospace", "Arial", "Times New Roman",
                               "Courier New", "Symbol"}) {
        kept.emplace_back(QFont(QString::fromLatin1(family)));
        kept.back().horizontalAdvance(QStringLiteral("a"));
    }
}

// libemf2svg converts the metafile's text between these encodings with iconv, which loads a
// converter's code from the C library's gconv folder on its first use: no code may be loaded once
// the helper is locked down. The converters stay open, so that their code stays loaded.
void LoadConverters() {
    static std::vector<iconv_t> kept;
    const char* encodings[] = {"UTF-8", "UTF-16LE", "UTF-32LE", "LATIN1"};
    for (const char* from : encodings) {
        for (const char* to : {"UTF-8", "UTF-16LE", "UTF-32LE", "LATIN1", "LATIN1//TRANSLIT"}) {
            if (const iconv_t converter = ::iconv_open(to, from);
                converter != reinterpret_cast<iconv_t>(-1)) {
                kept.push_back(converter);
            }
        }
    }
}

// Every reader Qt has: a picture may embed pictures of any format (vector kinds, icons), and Qt
// picks their reader by content.
void LoadAllReaders() {
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        LoadReader(format);
    }
}

// At most this many of Qt's pool threads, however many processors there are.
constexpr int kMaxPoolThreads = 4;

} // namespace

void StartPoolThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = std::clamp(QThread::idealThreadCount(), 1, kMaxPoolThreads);
    pool->setMaxThreadCount(count);
    pool->setExpiryTimeout(-1); // kept for good: none could be started again
    // Each task holds its thread until all have started, so that each gets one of its own.
    static QSemaphore started, go, finished;
    for (int i = 0; i < count; ++i) {
        pool->start([] {
            started.release();
            go.acquire();
            finished.release();
        });
    }
    started.acquire(count);
    go.release(count);
    finished.acquire(count);
}

std::vector<std::string> PrepareDecoders(const Request& request) {
    using protocol::Decoder;
    const Decoder decoder = protocol::RowOf(request.kind).decoder;
    switch (decoder) {
    case Decoder::LibJpeg:
    case Decoder::LibPng:
    case Decoder::LibTiff:
    case Decoder::LibWebp:
        return {}; // linked in: nothing to load, nothing to read
    case Decoder::Wmf:
        PrepareWmf(!KernelHasLandlock());
        // libwmf draws text with the Type 1 fonts of its own and Ghostscript's font maps.
        return {"/etc/libwmf.fontmap", "/var/lib/ghostscript/fonts", "/usr/share/fonts"};
    case Decoder::Emf:
    case Decoder::Svg: {
        // A vector picture may embed pictures of any format Qt reads, and draws text.
        LoadAllReaders();
        QFontDatabase::families();
        if (!KernelHasLandlock()) {
            OpenCommonFonts();
        }
        if (decoder == Decoder::Emf) {
            LoadConverters();
        }
        return FontPaths();
    }
    case Decoder::Bitmap:
        LoadReader("bmp");
        return {};
    case Decoder::Icon:
        LoadAllReaders(); // an icon's images may be PNG files, whose reader Qt finds by content
        return {};
    case Decoder::QtReader:
        LoadReader(QByteArray::fromStdString(request.format));
        return {};
    case Decoder::LibHeif:
    case Decoder::LibAvif:
    case Decoder::LibJxl:
        return {}; // tessaroll-picture-helper-codecs decodes these
    }
    return {};
}

} // namespace picture::helper
