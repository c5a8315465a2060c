// Decodes one picture file by its kind and renders it at the sizes the game asked for.
#include "Render.h"

#include "AvifReader.h"
#include "BitmapHeader.h"
#include "EmfToSvg.h"
#include "HeifReader.h"
#include "JxlReader.h"
#include "Limits.h"
#include "ReadFile.h"
#include "ReducingSink.h"
#include "Streamed.h"
#include "SvgData.h"
#include "TiffReader.h"
#include "WebpReader.h"
#include "WmfToRaster.h"

#include <QBuffer>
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

// Reduces a decoded picture by area averaging, a strip at a time in the reply's pixel layout; an
// icon is drawn at its own size at the top left corner instead.
Result FromImage(const Request& request, const QImage& image, bool atOwnSize) {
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

Result RenderWithQt(const Request& request, const QByteArray& format) {
    QFile file;
    if (!file.open(request.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        throw NotValid{};
    }
    // Qt refuses, before decoding, a picture whose 32-bit pixels would pass kMaxWholePixels.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxWholePixels * 4 / (1024 * 1024)));
    QBuffer widened;
    QIODevice* device = &file;
    if (request.kind == protocol::PictureKind::Bitmap && HasMaskedInfoHeader(file.peek(32))) {
        widened.setData(WidenMaskedInfoHeader(file.readAll()));
        widened.open(QIODevice::ReadOnly);
        device = &widened;
    }
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false); // the extension decides, as it does for every kind
    // A top-down bitmap declares a negative height; a size the reader cannot tell is (-1, -1).
    if (const QSize size = reader.size();
        std::llabs(static_cast<long long>(size.width()) * size.height()) > kMaxWholePixels) {
        return Failed(protocol::Failure::TooLarge);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        throw NotValid{};
    }
    const bool icon = request.kind == protocol::PictureKind::Icon;
    return FromImage(request, image, icon && !request.fit);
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
    using protocol::PictureKind;
    if (IsStreamed(request)) {
        return DecodeStreamed(request);
    }
    switch (request.kind) {
    case PictureKind::Jpeg:
        break; // streamed
    case PictureKind::Wmf:
        return RenderWmf(request);
    case PictureKind::Emf: {
        std::string svg;
        if (!EmfToSvg(ReadMetafile(request.fd), svg)) {
            throw NotValid{};
        }
        return FromSvg(request, MetafileSvg(QByteArray::fromStdString(svg)));
    }
    case PictureKind::Svg:
        return FromSvg(request, WithoutExternalReferences(PlainSvg(ReadWhole(request.fd))));
    case PictureKind::Bitmap:
        return RenderWithQt(request, "bmp");
    case PictureKind::Icon:
        return RenderWithQt(request, "ico");
    case PictureKind::QtFormat:
        // Decoded a band at a time into the reducer: Qt's readers would hold the picture whole.
        if (request.format == "tif" || request.format == "tiff") {
            return DecodeRows(request, DecodeTiff);
        }
        if (request.format == "webp") {
            return DecodeRows(request, DecodeWebp);
        }
        return RenderWithQt(request, QByteArray::fromStdString(request.format));
    case PictureKind::Heif:
        return DecodeRows(request, DecodeHeif);
    case PictureKind::Avif:
        return DecodeRows(request, DecodeAvif);
    case PictureKind::JpegXl:
        return DecodeRows(request, DecodeJxl);
    }
    throw NotValid{};
}

} // namespace

bool NeedsGui(protocol::PictureKind kind) {
    return kind == protocol::PictureKind::Emf || kind == protocol::PictureKind::Svg;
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
