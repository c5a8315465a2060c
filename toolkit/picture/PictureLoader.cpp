// Loads a picture file by its extension and renders it at the sizes it is shown at.
#include "PictureLoader.h"

#include "AreaReducer.h"
#include "BitmapHeader.h"
#include "Exception.h"
#include "JpegReader.h"
#include "LoadRequest.h"
#include "MetafileLoader.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tk {

namespace detail {

// Never enlarges: a picture that already fits keeps its size. Otherwise the tighter side sets the
// scale: 4000 x 3000 in 200 x 200 gives min(0.05, 0.067) and so 200 x 150. A 5000 x 2 strip in 100
// x 100 would round to a height of 0, hence the lower bound of 1.
QSize FitInside(QSize own, QSize box) {
    if (own.width() <= box.width() && own.height() <= box.height())
        return own;
    const double scale =
        std::min(double(box.width()) / own.width(), double(box.height()) / own.height());
    return QSize(std::max(1, int(std::lround(own.width() * scale))),
                 std::max(1, int(std::lround(own.height() * scale))));
}

} // namespace detail

namespace {

using detail::LoadRequest;

enum class Kind { Jpeg, Bitmap, Icon, EnhancedMetafile, Metafile, OtherImage, Unknown };

// Qt can read these beyond our own six; cur is a cursor, read as a plain picture.
const QStringList& ExtraSuffixes() {
    // Built once, on the first call, and shared by KindOf and PictureNameFilters, so the filters
    // on offer and the extensions accepted agree. Names are lower-cased before the duplicate check
    // because KindOf looks them up in lower case.
    static const QStringList suffixes = [] {
        static const QStringList own = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("bmp"), QStringLiteral("ico"),
                                        QStringLiteral("emf"), QStringLiteral("wmf")};
        QStringList list;
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            const QString suffix = QString::fromLatin1(format).toLower();
            if (!own.contains(suffix) && !list.contains(suffix))
                list << suffix;
        }
        list.sort();
        return list;
    }();
    return suffixes;
}

Kind KindOf(const QString& suffix) {
    const QString s = suffix.toLower();
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return Kind::Jpeg;
    if (s == QLatin1String("bmp"))
        return Kind::Bitmap;
    if (s == QLatin1String("ico"))
        return Kind::Icon;
    if (s == QLatin1String("emf"))
        return Kind::EnhancedMetafile;
    if (s == QLatin1String("wmf"))
        return Kind::Metafile;
    if (ExtraSuffixes().contains(s))
        return Kind::OtherImage;
    return Kind::Unknown;
}

// Feeds libjpeg's rows to one area-averaging reducer per target size.
class ReducingSink : public jpeg::RowSink {
  public:
    // Keeps a reference, so the request must outlive the sink. The calls must come in the order
    // Plan, Start, Row for each row, then Take: Plan sets the targets, and Start builds the
    // reducers from them.
    explicit ReducingSink(const LoadRequest& request) : request_(request) {}

    int Plan(QSize picture) override {
        own_ = picture;
        targets_ = request_.choose(picture);
        if (!request_.reducedDecode)
            return 1;
        // Tries the strongest reduction first and rounds sizes up. For a 4000 x 3000 picture and a
        // 600 x 450 target, 1/8 gives 500 x 375, which is too small; 1/4 gives 1000 x 750, so 4 is
        // returned. If even 1/2 falls short, decoding stays at full size.
        for (int denom : {8, 4, 2}) {
            const QSize decoded((picture.width() + denom - 1) / denom,
                                (picture.height() + denom - 1) / denom);
            const bool covers = std::all_of(targets_.begin(), targets_.end(), [&](QSize t) {
                return decoded.width() >= t.width() && decoded.height() >= t.height();
            });
            if (covers)
                return denom;
        }
        return 1;
    }
    void Start(QSize decoded) override {
        for (const QSize& target : targets_)
            reducers_.emplace_back(decoded, target);
    }
    // One pass over the file serves all targets, and the full picture is never held here.
    void Row(const std::uint8_t* rgb) override {
        for (AreaReducer& reducer : reducers_)
            reducer.AddRow(rgb);
    }

    LoadedPicture Take() {
        LoadedPicture picture;
        // This is the picture's size as told to Plan, not the reduced size it may have been
        // decoded at.
        picture.size = own_;
        for (AreaReducer& reducer : reducers_)
            picture.renderings.push_back(reducer.Take());
        return picture;
    }

  private:
    const LoadRequest& request_;
    QSize own_;
    std::vector<QSize> targets_;
    std::vector<AreaReducer> reducers_;
};

LoadedPicture LoadJpeg(const QString& path, const LoadRequest& request) {
    const FilePtr file = OpenPictureFile(path);
    ReducingSink sink(request);
    jpeg::Decode(file.get(), sink);
    return sink.Take();
}

LoadedPicture LoadWithQt(const QString& path, const QString& suffix, Kind kind,
                         const LoadRequest& request, bool preview) {
    const QString invalid = kind == Kind::Icon ? QStringLiteral("Icon image is not valid")
                                               : QStringLiteral("Bitmap image is not valid");
    // Declared before the QFile so that it is destroyed after it; a QFile opened on an existing
    // handle does not close that handle itself.
    const FilePtr handle = OpenPictureFile(path);
    QFile file;
    if (!file.open(handle.get(), QIODevice::ReadOnly))
        throw Exception(invalid);

    // Pictures needing more than this are refused rather than decoded.
    QImageReader::setAllocationLimit(256);
    QBuffer widened;
    QIODevice* device = &file;
    // Peeking leaves the read position at the start, so both readAll and the reader still see the
    // whole file. The widened copy is declared ahead of the reader that uses it.
    if (kind == Kind::Bitmap && detail::HasMaskedInfoHeader(file.peek(32))) {
        widened.setData(detail::WidenMaskedInfoHeader(file.readAll()));
        widened.open(QIODevice::ReadOnly);
        device = &widened;
    }
    QImageReader reader(device, suffix.toLower().toLatin1());
    reader.setAutoDetectImageFormat(false); // the extension decides, as it does for every kind
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw Exception(invalid);
    // Converting once here gives the branches below a common format; scaling may change it, so
    // that branch converts again.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    LoadedPicture picture;
    picture.size = image.size();
    picture.drawnAtOwnSize = kind == Kind::Icon && !preview;
    for (const QSize& target : request.choose(image.size())) {
        // Outside previews an icon is not scaled. It goes in the top left corner of a transparent
        // canvas: a 32 x 32 icon in a 100 x 60 target leaves the rest clear, and one larger than
        // the target is cut off.
        if (picture.drawnAtOwnSize) {
            QImage canvas(target, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, image);
            // The painter must let go of the canvas before the canvas is moved away.
            painter.end();
            picture.renderings.push_back(std::move(canvas));
        } else if (target == image.size()) {
            picture.renderings.push_back(image);
        } else {
            picture.renderings.push_back(
                image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
    return picture;
}

// The extension alone picks the loader, whatever the file contains. Both public entry points come
// through here and differ in their request and the preview flag, which only LoadWithQt looks at.
LoadedPicture Load(const QString& path, const LoadRequest& request, bool preview) {
    const QString suffix = QFileInfo(path).suffix();
    const Kind kind = KindOf(suffix);
    switch (kind) {
    case Kind::Unknown:
        throw Exception(QStringLiteral("Unknown picture file extension (.%1)").arg(suffix));
    case Kind::Jpeg:
        return LoadJpeg(path, request);
    case Kind::EnhancedMetafile:
    case Kind::Metafile:
        // The handle is dropped at once, since the helper is given the path rather than an open
        // file.
        OpenPictureFile(path); // the same message as every other kind when it cannot be opened
        return detail::LoadMetafile(path, kind == Kind::EnhancedMetafile, request);
    case Kind::Bitmap:
    case Kind::Icon:
    case Kind::OtherImage:
        break;
    }
    return LoadWithQt(path, suffix, kind, request, preview);
}

} // namespace

LoadedPicture LoadPicture(const QString& path, const std::vector<QSize>& targets) {
    LoadRequest request;
    // Capturing by reference is enough because choose is only called before Load returns.
    request.choose = [&targets](QSize) { return targets; };
    // Grows to the widest and tallest target: 100 x 50 and 40 x 80 give 100 x 80, so a metafile
    // raster filling the box is never enlarged for any of them. Starting at 1 x 1 keeps the box
    // valid for an empty list.
    QSize box(1, 1);
    for (const QSize& target : targets)
        box = box.expandedTo(target);
    request.rasterBox = box;
    return Load(path, request, false);
}

LoadedPicture LoadPicturePreview(const QString& path, QSize box) {
    LoadRequest request;
    // Keeps the scale in FitInside above zero. It must come before the lambda, which copies the
    // box.
    box = box.expandedTo(QSize(1, 1));
    // A preview has exactly one rendering, shrunk to fit but not enlarged.
    request.choose = [box](QSize own) { return std::vector<QSize>{detail::FitInside(own, box)}; };
    request.rasterBox = box;
    request.fitRaster = true;
    request.reducedDecode = true;
    return Load(path, request, true);
}

QStringList PictureNameFilters() {
    QStringList filters = {
        QStringLiteral("All (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf)"),
        QStringLiteral("JPEG Image File (*.jpg)"),
        QStringLiteral("JPEG Image File (*.jpeg)"),
        QStringLiteral("Bitmaps (*.bmp)"),
        QStringLiteral("Icons (*.ico)"),
        QStringLiteral("Enhanced Metafiles (*.emf)"),
        QStringLiteral("Metafiles (*.wmf)"),
    };
    // Each further format gets its own entry after the fixed ones, such as "PNG Images (*.png)"
    // for png. The "All" entry does not include them.
    for (const QString& suffix : ExtraSuffixes())
        filters << QStringLiteral("%1 Images (*.%2)").arg(suffix.toUpper(), suffix);
    return filters;
}

} // namespace tk
