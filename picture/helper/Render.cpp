// Decodes one picture file by its kind and renders it at the sizes the game asked for.
#include "Render.h"

#include "AreaReducer.h"
#include "BitmapHeader.h"
#include "EmfToSvg.h"
#include "FitInside.h"
#include "JpegReader.h"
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

#include <fcntl.h>
#include <jerror.h>
#include <sys/stat.h>
#include <unistd.h>

namespace picture::helper {

namespace {

struct Failed {};

// The picture's size is known only once decoding starts; so are the targets of a preview.
std::vector<QSize> Targets(const Request& request, QSize own) {
    if (request.fit)
        return {picture::protocol::FitInside(own, request.sizes.front())};
    return request.sizes;
}

QSize Largest(const std::vector<QSize>& sizes) {
    QSize box(1, 1);
    for (const QSize& s : sizes)
        box = box.expandedTo(s);
    return box;
}

// Opens a regular file of sensible size: devices, pipes and folders never are pictures, and
// reading one could last for ever.
int OpenRegular(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw Failed{};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        ::close(fd);
        throw Failed{};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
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
        for (const QSize& target : targets_)
            reducers_.emplace_back(decoded, target);
    }
    void Row(const std::uint8_t* rgb) override {
        for (AreaReducer& reducer : reducers_)
            reducer.AddRow(rgb);
    }

    Result Take() {
        Result result;
        result.loaded = true;
        result.own = own_;
        for (AreaReducer& reducer : reducers_)
            result.renderings.push_back(reducer.Take());
        return result;
    }

  private:
    const Request& request_;
    QSize own_;
    std::vector<QSize> targets_;
    std::vector<AreaReducer> reducers_;
};

// A device, a pipe, a folder or an oversized file is "Input file read error" for a JPEG.
Result RenderJpeg(const Request& request) {
    int fd = -1;
    try {
        fd = OpenRegular(request.path);
    } catch (const Failed&) {
        Result result;
        result.jpegCode = JERR_FILE_READ;
        return result;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        Result result;
        result.jpegCode = JERR_FILE_READ;
        return result;
    }
    ReducingSink sink(request);
    try {
        DecodeJpeg(file.get(), sink);
    } catch (const JpegError& e) {
        Result result;
        result.jpegCode = e.code;
        return result;
    }
    return sink.Take();
}

QImage Scaled(const QImage& image, QSize target) {
    if (image.size() == target)
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Result FromImage(const Request& request, QImage image, QSize own, bool atOwnSize) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Result result;
    result.loaded = true;
    result.own = own;
    result.drawnAtOwnSize = atOwnSize;
    for (const QSize& target : Targets(request, own)) {
        if (atOwnSize) {
            QImage canvas(target, QImage::Format_ARGB32_Premultiplied);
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
    QSvgRenderer renderer(svg);
    const QSize own = renderer.defaultSize();
    if (!renderer.isValid() || own.isEmpty())
        throw Failed{};
    Result result;
    result.loaded = true;
    result.own = own;
    for (const QSize& target : Targets(request, own)) {
        QImage image(target, QImage::Format_ARGB32_Premultiplied);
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
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw Failed{};
    return file.readAll();
}

Result RenderWithQt(const Request& request) {
    QFile file;
    if (!file.open(OpenRegular(request.path), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw Failed{};
    // The largest picture the JPEG reader accepts, in 32-bit pixels.
    QImageReader::setAllocationLimit(400);
    QBuffer widened;
    QIODevice* device = &file;
    if (request.kind == QLatin1String("bmp") && HasMaskedInfoHeader(file.peek(32))) {
        widened.setData(WidenMaskedInfoHeader(file.readAll()));
        widened.open(QIODevice::ReadOnly);
        device = &widened;
    }
    QImageReader reader(device, request.kind.toLatin1());
    reader.setAutoDetectImageFormat(false); // the extension decides, as it does for every kind
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw Failed{};
    const bool icon = request.kind == QLatin1String("ico");
    const QSize own = image.size();
    return FromImage(request, std::move(image), own, icon && !request.fit);
}

Result RenderWmf(const Request& request) {
    ::close(OpenRegular(request.path));
    QSize box = Largest(request.sizes);
    Raster raster;
    if (!WmfToRaster(QFile::encodeName(request.path).constData(), box.width(), box.height(),
                     request.fit, raster))
        throw Failed{};
    QImage image(raster.width, raster.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < raster.height; ++y)
        std::memcpy(image.scanLine(y),
                    raster.bgra.data() + static_cast<std::size_t>(y) * raster.width * 4,
                    static_cast<std::size_t>(raster.width) * 4);
    const QSize own(raster.ownWidth, raster.ownHeight);
    return FromImage(request, std::move(image), own, false);
}

Result RenderAny(const Request& request) {
    if (request.kind == QLatin1String("jpg") || request.kind == QLatin1String("jpeg"))
        return RenderJpeg(request);
    if (request.kind == QLatin1String("wmf"))
        return RenderWmf(request);
    if (request.kind == QLatin1String("emf")) {
        ::close(OpenRegular(request.path));
        std::string svg;
        if (!EmfToSvg(QFile::encodeName(request.path).constData(), svg))
            throw Failed{};
        return FromSvg(request, QByteArray::fromStdString(svg));
    }
    if (request.kind == QLatin1String("svg") || request.kind == QLatin1String("svgz")) {
        const QByteArray data = ReadWhole(OpenRegular(request.path));
        return FromSvg(request, PlainSvg(data));
    }
    return RenderWithQt(request);
}

} // namespace

bool NeedsGui(const QString& kind) {
    return kind == QLatin1String("emf") || kind == QLatin1String("svg") ||
           kind == QLatin1String("svgz");
}

Result Render(const Request& request) {
    if (request.sizes.empty())
        return {};
    try {
        return RenderAny(request);
    } catch (const Failed&) {
    } catch (const std::bad_alloc&) {
    }
    Result result;
    if (request.kind == QLatin1String("jpg") || request.kind == QLatin1String("jpeg"))
        result.jpegCode = JERR_OUT_OF_MEMORY;
    return result;
}

} // namespace picture::helper
