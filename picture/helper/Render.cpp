// Decodes one picture file by its kind and renders it at the sizes the game asked for.
#include "picture/helper/Render.h"

#include "picture/helper/BitmapHeader.h"
#include "picture/helper/ColourSink.h"
#include "picture/helper/EmfToSvg.h"
#include "picture/helper/QtOrientation.h"
#include "picture/helper/ReadFile.h"
#include "picture/helper/ReducingSink.h"
#include "picture/helper/Streamed.h"
#include "picture/helper/SvgData.h"
#include "picture/helper/TiffReader.h"
#include "picture/helper/WebpReader.h"
#include "picture/helper/WmfToRaster.h"
#include "picture/protocol/PictureCaps.h"
#include "picture/protocol/PictureKinds.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace picture::helper {

namespace {

// Thrown when the contents are not a picture of the kind asked for.
struct NotValid {};

// Qt reports an allocation it could not make with a null image, not an exception.
QImage Checked(QImage image) {
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    return image;
}

Size SizeOf(const QSize& size) {
    return {size.width(), size.height()};
}

QSize QSizeOf(Size size) {
    return {size.width, size.height};
}

Raster RasterOf(const QImage& image) {
    Raster raster(SizeOf(image.size()));
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(raster.Row(y), image.constScanLine(y), raster.RowBytes());
    }
    return raster;
}

// How many rows of a picture are converted at a time on their way to the reducer.
constexpr int kStripRows = 64;

// Reduces a decoded picture, stored in orientation, by area averaging, a strip at a time in the
// reply's pixel layout; an icon is drawn at its own size at the top left corner instead.
Result FromImageAsStored(const Request& request, const QImage& image, bool atOwnSize,
                         Orientation orientation) {
    const Size own = SizeOf(image.size());
    if (atOwnSize) {
        const QImage pixels = Checked(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        Result result;
        result.loaded = true;
        result.own = own;
        result.drawnAtOwnSize = true;
        for (const Size& target : Targets(request, own)) {
            Raster canvas(target);
            std::fill(canvas.bgra.begin(), canvas.bgra.end(), 0); // clear around the icon
            const int width = std::min(target.width, own.width);
            for (int y = 0; y < std::min(target.height, own.height); ++y) {
                std::memcpy(canvas.Row(y), pixels.constScanLine(y),
                            static_cast<std::size_t>(width) * 4);
            }
            result.renderings.push_back(std::move(canvas));
        }
        return result;
    }
    ReducingSink sink(request);
    Presentation presentation;
    presentation.orientation = orientation;
    sink.Present(presentation);
    sink.Plan(own);
    sink.Start(own, Layout::Bgra);
    const bool ready = image.format() == QImage::Format_ARGB32_Premultiplied;
    for (int top = 0; top < own.height; top += kStripRows) {
        const int rows = std::min(kStripRows, own.height - top);
        const QImage strip =
            ready ? image
                  : Checked(Checked(image.copy(0, top, own.width, rows))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        for (int y = 0; y < rows; ++y) {
            sink.Row(strip.constScanLine(ready ? top + y : y));
        }
    }
    return sink.Take();
}

// The colour profile Qt's reader found, for the same lcms2 conversion as the streamed pictures;
// none for a picture in sRGB or with no profile, so that it keeps every byte.
std::vector<std::uint8_t> ProfileOf(const QImage& image) {
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) {
        return {};
    }
    const QByteArray icc = space.iccProfile();
    return {icc.begin(), icc.end()};
}

// Reduces a decoded picture by area averaging, a strip at a time in the reply's pixel layout; an
// icon is drawn at its own size at the top left corner instead. Either is then converted to sRGB
// from the picture's colour profile.
Result FromImage(const Request& request, const QImage& image, bool atOwnSize,
                 Orientation orientation = Orientation::Upright) {
    Result result = FromImageAsStored(request, image, atOwnSize, orientation);
    RenderingsToSrgb(ProfileOf(image), result);
    return result;
}

// svg has been through WithoutExternalReferences or MetafileSvg.
Result FromSvg(const Request& request, const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    const QSize own = renderer.defaultSize();
    if (!renderer.isValid() || own.isEmpty()) {
        throw NotValid{};
    }
    Result result;
    result.loaded = true;
    result.own = SizeOf(own);
    for (const Size& size : Targets(request, result.own)) {
        const QSize target = QSizeOf(size);
        QImage image = Checked(QImage(target, QImage::Format_ARGB32_Premultiplied));
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Clipped to the image it draws anyway, Qt's one-pixel line stroker takes its fast path:
        // 50,000 thin segments draw three times faster, to the same pixels.
        painter.setClipRect(QRect(QPoint(0, 0), target));
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
        painter.end();
        result.renderings.push_back(RasterOf(image));
    }
    return result;
}

QByteArray ReadWhole(int fd) {
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        throw NotValid{};
    }
    return file.readAll();
}

// An icon holds the same picture at several sizes, often smallest first. It is drawn at its own
// size, so the one shown is the largest that fits the largest rendering (the board, in the
// screen's own pixels), or the smallest when none does; of entries of one size, the last, which
// is the deepest in the usual order. The entries in that order of preference: one that turns out
// damaged gives way to the next.
std::vector<int> IconEntriesByPreference(QImageReader& reader, Size box) {
    struct Entry {
        int index;
        long long area;
        bool fits;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QSize size = reader.size();
        if (!size.isEmpty()) {
            entries.push_back({i, static_cast<long long>(size.width()) * size.height(),
                               size.width() <= box.width && size.height() <= box.height});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.fits != b.fits) {
            return a.fits;
        }
        if (a.area != b.area) {
            return a.fits ? a.area > b.area : a.area < b.area;
        }
        return a.index > b.index;
    });
    std::vector<int> order;
    for (const Entry& e : entries) {
        order.push_back(e.index);
    }
    if (order.empty()) {
        order.push_back(0); // whatever the reader makes of it
    }
    return order;
}

Result RenderWithQt(const Request& request, const QByteArray& format) {
    QFile file;
    if (!file.open(request.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        throw NotValid{};
    }
    // Qt refuses, before decoding, a picture whose 32-bit pixels would pass
    // protocol::kMaxWholePixels.
    QImageReader::setAllocationLimit(
        static_cast<int>(protocol::kMaxWholePixels * 4 / (1024 * 1024)));
    QBuffer widened;
    QIODevice* device = &file;
    if (format == "bmp" && HasMaskedInfoHeader(file.peek(32))) {
        widened.setData(WidenMaskedInfoHeader(file.readAll()));
        widened.open(QIODevice::ReadOnly);
        device = &widened;
    }
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false); // the extension decides, as it does for every kind
    const bool icon = protocol::RowOf(request.kind).decoder == protocol::Decoder::Icon;
    const std::vector<int> entries =
        icon ? IconEntriesByPreference(reader, Largest(request.sizes)) : std::vector<int>{-1};
    for (const int entry : entries) {
        if (entry >= 0 && !reader.jumpToImage(entry)) {
            continue;
        }
        // A top-down bitmap declares a negative height; a size the reader cannot tell is
        // (-1, -1).
        if (const QSize size = reader.size();
            std::llabs(static_cast<long long>(size.width()) * size.height()) >
            protocol::kMaxWholePixels) {
            return Failed(protocol::Failure::TooLarge);
        }
        // Turned on the small renderings rather than by Qt on the whole picture, which would hold
        // it twice. Debian's readers of the kinds read here report no orientation; one that does is
        // turned like the streamed kinds. Icons have none.
        reader.setAutoTransform(false);
        const Orientation orientation = OrientationOf(reader.transformation());
        QImage image;
        if (reader.read(&image) && !image.isNull()) {
            return FromImage(request, image, icon && !request.fit, orientation);
        }
    }
    throw NotValid{};
}

std::string ReadMetafile(int fd) {
    std::string contents;
    if (!ReadFile(fd, contents) || contents.empty()) {
        throw NotValid{};
    }
    return contents;
}

Result RenderWmf(const Request& request) {
    std::string contents = ReadMetafile(request.fd);
    const Size box = Largest(request.sizes);
    // A preview is drawn at the size it is shown; the board's renderings are reduced from the
    // largest one.
    const auto sizeFor = [&](Size own) {
        return request.fit ? protocol::FitInside(own, box) : box;
    };
    Raster raster;
    Size own;
    if (!WmfToRaster(contents, sizeFor, raster, own)) {
        throw NotValid{};
    }
    ReducingSink sink(request);
    sink.Plan(own);
    sink.Start(raster.size, Layout::Bgra);
    for (int y = 0; y < raster.size.height; ++y) {
        sink.Row(raster.Row(y));
    }
    return sink.Take();
}

Result RenderAny(const Request& request) {
    using protocol::Decoder;
    switch (protocol::RowOf(request.kind).decoder) {
    case Decoder::LibJpeg:
    case Decoder::LibPng:
        return DecodeStreamed(request);
    // Decoded a band at a time into the reducer: Qt's readers would hold the picture whole.
    case Decoder::LibTiff:
        return DecodeRows(request, DecodeTiff);
    case Decoder::LibWebp:
        return DecodeRows(request, DecodeWebp);
    case Decoder::Wmf:
        return RenderWmf(request);
    case Decoder::Emf: {
        std::string svg;
        if (!EmfToSvg(ReadMetafile(request.fd), svg)) {
            throw NotValid{};
        }
        return FromSvg(request, MetafileSvg(QByteArray::fromStdString(svg)));
    }
    case Decoder::Svg:
        return FromSvg(request, WithoutExternalReferences(PlainSvg(ReadWhole(request.fd))));
    case Decoder::Bitmap:
        return RenderWithQt(request, "bmp");
    case Decoder::Icon:
        return RenderWithQt(request, "ico");
    case Decoder::QtReader:
        return RenderWithQt(request, QByteArray::fromStdString(request.format));
    case Decoder::LibHeif:
    case Decoder::LibAvif:
    case Decoder::LibJxl:
        break; // tessaroll-picture-helper-codecs decodes these
    }
    throw NotValid{};
}

} // namespace

bool NeedsGui(protocol::PictureKind kind) {
    return protocol::RowOf(kind).program == protocol::Program::QtGui;
}

Result Render(const Request& request) {
    if (request.sizes.empty()) {
        return {};
    }
    if (!IsPictureFile(request.fd)) {
        return Failed(protocol::Failure::CannotRead);
    }
    try {
        return RenderAny(request);
    } catch (const NotValid&) {
        return Failed(protocol::Failure::NotValid);
    } catch (const std::bad_alloc&) {
        return Failed(protocol::Failure::TooLarge);
    }
}

} // namespace picture::helper
