// The game process's peak memory while it loads a picture: a shown window, then the load the
// playing window makes (board and thumbnail). Prints the peak resident size before and after, KiB.
#include "Unit1/PictureSizes.h"
#include "picture/client/PictureLoadProgress.h"
#include "picture/runner/HelperPath.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <cstdio>

namespace {

long PeakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    picture::runner::SetBuildTreeHelper(TESSAROLL_BUILD_TREE_HELPER);
    if (argc != 2) {
        std::fputs("usage: picture-peak-bench FILE\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    QApplication::processEvents();
    const long idle = PeakKb();
    const auto picture = picture::client::LoadPictureShowingProgress(
        &window, QString::fromLocal8Bit(argv[1]),
        {QSize(unit1::kBoardSize.width, unit1::kBoardSize.height),
         QSize(unit1::kThumbnailSize.width, unit1::kThumbnailSize.height)});
    const long loaded = PeakKb();
    std::printf("%ld %ld %s\n", idle, loaded, picture ? "ok" : "cancelled");
    return 0;
}
