// Loads EMF and WMF pictures through the tessaroll-metafile helper, run as a limited child process.
#include "MetafileLoader.h"

#include "Exception.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QtGlobal>

#include <cstring>

#include <sys/resource.h>

namespace tk::detail {

namespace {

constexpr rlim_t kAddressSpace = 1ULL << 30; // the libraries' worst files ask for gigabytes
constexpr rlim_t kCpuSeconds = 5;
constexpr int kWallClockMs = 10000;
constexpr qsizetype kMaxOutput = 128 * 1024 * 1024;
constexpr int kMaxRasterSide = 8192;

const QString kHelperName = QStringLiteral("tessaroll-metafile");

// A missing helper, a timeout, a crash and malformed output all end in this one exception. The
// noreturn mark lets the checks below call it with no return after it.
[[noreturn]] void Invalid() {
    throw Exception(QStringLiteral("Metafile is not valid"));
}

// Runs in the child between fork and exec: only async-signal-safe calls.
void LimitChild() {
    // The limits survive exec, so they bind the helper itself. Soft and hard values are equal
    // here, which leaves an ordinary process no room to raise its own limit again.
    const rlimit as{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &as);
    // The soft limit sends SIGXCPU after 5 seconds of CPU time; if the process outlives that, the
    // hard limit kills it at 6.
    const rlimit cpu{kCpuSeconds, kCpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
}

// Returns the helper's whole standard output, or throws. CPU time does not advance while a process
// sleeps, so the parent also keeps a wall clock, and it counts the bytes because the child's
// limits do not cover what piles up on this side.
QByteArray RunHelper(const QStringList& arguments) {
    const QString helper = MetafileHelperPath();
    if (helper.isEmpty()) {
        qWarning("%s not found; metafiles cannot be shown", qPrintable(kHelperName));
        Invalid();
    }
    QProcess process;
    process.setProgram(helper);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // Left on a pipe, error text would be buffered by QProcess and escape the kMaxOutput count.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier(LimitChild);
    process.start(QIODevice::ReadOnly);
    // One deadline covers all the waits below. If starting takes 1 s, about 9 s remain for output
    // and exit together, however many chunks arrive.
    const QDeadlineTimer deadline(kWallClockMs);
    if (!process.waitForStarted(kWallClockMs))
        Invalid();

    QByteArray output;
    // Kills before throwing, then waits up to a second for the child to be reaped, so that the
    // QProcess destructor does not meet a process still running.
    const auto giveUp = [&process] {
        process.kill();
        process.waitForFinished(1000);
        Invalid();
    };
    for (;;) {
        // An expired deadline gives 0, not a negative number. That matters because the wait
        // functions take -1 as no time limit.
        const int remaining = static_cast<int>(deadline.remainingTime());
        if (process.waitForReadyRead(remaining)) {
            output += process.readAllStandardOutput();
            if (output.size() > kMaxOutput)
                giveUp();
            continue;
        }
        // No more data can mean that the helper ended, closed its output or ran out of time. One
        // that is still running gets what is left of the deadline to exit.
        if (process.state() != QProcess::NotRunning &&
            !process.waitForFinished(static_cast<int>(deadline.remainingTime())))
            giveUp();
        break;
    }
    // Picks up bytes that arrived during the last wait.
    output += process.readAllStandardOutput();
    // Death by signal, as from the CPU limit, is not a normal exit. Output from such a run is
    // dropped even if it looks complete.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        Invalid();
    return output;
}

// Draws the vector picture afresh for each target, so no rendering is a rescaled copy of another.
LoadedPicture RenderSvg(const QByteArray& svg, const LoadRequest& request) {
    QSvgRenderer renderer(svg);
    const QSize own = renderer.defaultSize();
    // Refusing an empty size here also means that choose gets sides of at least 1, which FitInside
    // divides by.
    if (!renderer.isValid() || own.isEmpty())
        Invalid();
    LoadedPicture picture;
    picture.size = own;
    for (const QSize& target : request.choose(own)) {
        QImage image(target, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, and the drawing need not cover them all.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
        painter.end();
        picture.renderings.push_back(std::move(image));
    }
    return picture;
}

// Expects a text line of "raster", the picture's own width and height, then the width and height
// of the pixels that follow. After "raster 400 300 200 150" there must be exactly 200 * 150 * 4 =
// 120000 bytes.
LoadedPicture ScaleRaster(const QByteArray& output, qsizetype headerEnd,
                          const LoadRequest& request) {
    const QList<QByteArray> fields = output.left(headerEnd).split(' ');
    if (fields.size() != 5 || fields[0] != "raster")
        Invalid();
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = fields[i + 1].toInt(&ok);
        if (!ok || values[i] < 1)
            Invalid();
    }
    const QSize own(values[0], values[1]);
    const int width = values[2], height = values[3];
    // The sides are checked before they are multiplied, and the byte count must match exactly, so
    // the row copies below stay inside output.
    if (width > kMaxRasterSide || height > kMaxRasterSide ||
        output.size() - headerEnd - 1 != qsizetype(width) * height * 4)
        Invalid();
    QImage raster(width, height, QImage::Format_ARGB32_Premultiplied);
    const char* pixels = output.constData() + headerEnd + 1;
    for (int y = 0; y < height; ++y)
        std::memcpy(raster.scanLine(y), pixels + qsizetype(y) * width * 4, size_t(width) * 4);

    LoadedPicture picture;
    picture.size = own;
    for (const QSize& target : request.choose(own)) {
        picture.renderings.push_back(
            target == raster.size()
                ? raster.copy()
                : raster.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    return picture;
}

} // namespace

QString MetafileHelperPath() {
    // A path from the environment is taken as it is, with no check and no fallback to the
    // candidates; a wrong one shows up as a helper that does not start.
    const QString fromEnvironment = qEnvironmentVariable("TESSAROLL_METAFILE_HELPER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The running program's folder, found without needing an application object.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString programDir = program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
    QStringList candidates;
    if (!programDir.isEmpty()) {
        candidates << programDir + QLatin1Char('/') + kHelperName
                   << programDir + QStringLiteral("/../metafile/") + kHelperName;
    }
    candidates << QStringLiteral(TESSAROLL_METAFILE_BUILD_PATH)
               << QStringLiteral(TESSAROLL_LIBEXECDIR) + QLatin1Char('/') + kHelperName;
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QString();
}

LoadedPicture LoadMetafile(const QString& path, bool enhanced, const LoadRequest& request) {
    QStringList arguments;
    if (enhanced) {
        arguments << QStringLiteral("emf") << path;
    } else {
        // The box goes along only for WMF, which comes back as pixels. EMF comes back as SVG and
        // can be drawn at any size afterwards.
        arguments << QStringLiteral("wmf") << path << QString::number(request.rasterBox.width())
                  << QString::number(request.rasterBox.height());
        if (request.fitRaster)
            arguments << QStringLiteral("fit");
    }
    const QByteArray output = RunHelper(arguments);
    // Only the first newline ends the header; later bytes of the same value may be pixel data.
    const qsizetype headerEnd = output.indexOf('\n');
    if (headerEnd < 0)
        Invalid();
    if (enhanced) {
        if (output.left(headerEnd) != "svg")
            Invalid();
        return RenderSvg(output.mid(headerEnd + 1), request);
    }
    return ScaleRaster(output, headerEnd, request);
}

} // namespace tk::detail
