// Decodes one picture file by its kind and renders it at the sizes the game asked for.
#include "Render.h"

#include "AreaReducer.h"
#include "BitmapHeader.h"
#include "EmfToSvg.h"
#include "FitInside.h"
#include "JpegReader.h"
#include "ReadFile.h"
#include "SvgData.h"
#include "WmfToRaster.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace picture::helper {

namespace {

// Thrown when the contents are not a picture of the kind asked for.
struct NotValid {};

// The picture's size is known only once decoding starts; so are the targets of a preview.
std::vector<QSize> Targets(const Request& request, QSize own) {
    if (request.fit) {
        return {protocol::FitInside(own, request.sizes.front())};
    }
    return request.sizes;
}

QSize Largest(const std::vector<QSize>& sizes) {
    QSize box(1, 1);
    for (const QSize& s : sizes) {
        box = box.expandedTo(s);
    }
    return box;
}

// What the game sent must be a regular file of sensible size: devices, pipes and folders never
// are pictures, and reading one could last for ever.
bool IsPictureFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxPictureFileBytes;
}

// Qt reports an allocation it could not make with a null image, not an exception.
QImage Checked(QImage image) {
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    return image;
}

Result Failed(protocol::Failure failure, int jpegCode = 0) {
    Result result;
    result.failure = failure;
    result.jpegCode = jpegCode;
    return result;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Feeds libjpeg's rows to one area-averaging reducer per target size.
class ReducingSink : public JpegRowSink {
  public:
    explicit ReducingSink(const Request& request) : request_(request) {}

    QSize Plan(QSize picture) override {
        own_ = picture;
        targets_ = Targets(request_, picture);
        return Largest(targets_);
    }
    void Start(QSize decoded) override {
        for (const QSize& target : targets_) {
            reducers_.emplace_back(decoded, target);
        }
    }
    void Row(const std::uint8_t* rgb) override {
        for (AreaReducer& reducer : reducers_) {
            reducer.AddRow(rgb);
        }
    }

    Result Take() {
        Result result;
        result.loaded = true;
        result.own = own_;
        for (AreaReducer& reducer : reducers_) {
            result.renderings.push_back(reducer.Take());
        }
        return result;
    }

  private:
    const Request& request_;
    QSize own_;
    std::vector<QSize> targets_;
    std::vector<AreaReducer> reducers_;
};

Result RenderJpeg(const Request& request) {
    // A stream of its own, so that closing it leaves the caller's descriptor open.
    const int fd = ::dup(request.fd);
    std::unique_ptr<std::FILE, FileCloser> file(fd < 0 ? nullptr : ::fdopen(fd, "rb"));
    if (!file) {
        if (fd >= 0) {
            ::close(fd);
        }
        return Failed(protocol::Failure::CannotRead);
    }
    ReducingSink sink(request);
    try {
        DecodeJpeg(file.get(), sink);
    } catch (const JpegError& e) {
        return Failed(protocol::Failure::Jpeg, e.code);
    }
    return sink.Take();
}

QImage Scaled(const QImage& image, QSize target) {
    if (image.size() == target) {
        return image;
    }
    return Checked(Checked(image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

Result FromImage(const Request& request, QImage image, QSize own, bool atOwnSize) {
    image = Checked(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    Result result;
    result.loaded = true;
    result.own = own;
    result.drawnAtOwnSize = atOwnSize;
    for (const QSize& target : Targets(request, own)) {
        if (atOwnSize) {
            QImage canvas = Checked(QImage(target, QImage::Format_ARGB32_Premultiplied));
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, image);
            painter.end();
            result.renderings.push_back(std::move(canvas));
        } else {
            result.renderings.push_back(Scaled(image, target));
        }
    }
    return result;
}

Result FromSvg(const Request& request, const QByteArray& svg) {
    QSvgRenderer renderer(WithoutExternalReferences(svg));
    const QSize own = renderer.defaultSize();
    if (!renderer.isValid() || own.isEmpty()) {
        throw NotValid{};
    }
    Result result;
    result.loaded = true;
    result.own = own;
    for (const QSize& target : Targets(request, own)) {
        QImage image = Checked(QImage(target, QImage::Format_ARGB32_Premultiplied));
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
        painter.end();
        result.renderings.push_back(std::move(image));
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
    // The largest picture the JPEG reader accepts, in 32-bit pixels.
    QImageReader::setAllocationLimit(400);
    QBuffer widened;
    QIODevice* device = &file;
    if (request.kind == protocol::PictureKind::Bitmap && HasMaskedInfoHeader(file.peek(32))) {
        widened.setData(WidenMaskedInfoHeader(file.readAll()));
        widened.open(QIODevice::ReadOnly);
        device = &widened;
    }
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false); // the extension decides, as it does for every kind
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        throw NotValid{};
    }
    const bool icon = request.kind == protocol::PictureKind::Icon;
    const QSize own = image.size();
    return FromImage(request, std::move(image), own, icon && !request.fit);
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
    const QSize box = Largest(request.sizes);
    // A preview is drawn at the size it is shown; the board's renderings are reduced from the
    // largest one.
    const auto sizeFor = [&](Extent own) {
        const QSize size =
            request.fit ? protocol::FitInside(QSize(own.width, own.height), box) : box;
        return Extent{size.width(), size.height()};
    };
    Raster raster;
    if (!WmfToRaster(contents, sizeFor, raster)) {
        throw NotValid{};
    }
    QImage image =
        Checked(QImage(raster.width, raster.height, QImage::Format_ARGB32_Premultiplied));
    for (int y = 0; y < raster.height; ++y) {
        std::memcpy(image.scanLine(y),
                    raster.bgra.data() + static_cast<std::size_t>(y) * raster.width * 4,
                    static_cast<std::size_t>(raster.width) * 4);
    }
    const QSize own(raster.ownWidth, raster.ownHeight);
    return FromImage(request, std::move(image), own, false);
}

Result RenderAny(const Request& request) {
    using protocol::PictureKind;
    switch (request.kind) {
    case PictureKind::Jpeg:
        return RenderJpeg(request);
    case PictureKind::Wmf:
        return RenderWmf(request);
    case PictureKind::Emf: {
        std::string svg;
        if (!EmfToSvg(ReadMetafile(request.fd), svg)) {
            throw NotValid{};
        }
        return FromSvg(request, QByteArray::fromStdString(svg));
    }
    case PictureKind::Svg:
        return FromSvg(request, PlainSvg(ReadWhole(request.fd)));
    case PictureKind::Bitmap:
        return RenderWithQt(request, "bmp");
    case PictureKind::Icon:
        return RenderWithQt(request, "ico");
    case PictureKind::QtFormat:
        return RenderWithQt(request, request.format);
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
