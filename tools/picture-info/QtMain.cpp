// picture-info-qt: picture-info for the extensions only Qt's list of readers decides; picture-info
// becomes this program with the same command line (see main.cpp there).

#include "picture/client/HelperLaunch.h"
#include "toolkit/Exception.h"
#include "tools/picture-blocking/LoadPicture.h"
#include "tools/picture-info/Printable.h"
#include "util/FullStop.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

int Run(const QString& path, const QString& outPath, picture::client::LoadBudget budget) {
    try {
        const picture::client::LoadedPicture picture =
            picture::blocking::LoadPicture(path, {QSize(400, 300), QSize(160, 100)}, budget);
        if (!outPath.isEmpty()) {
            QImage board(400, 300, QImage::Format_RGB32);
            board.fill(QColor(192, 192, 192));
            QPainter painter(&board);
            painter.drawImage(0, 0, picture.renderings.front());
            painter.end();
            if (!board.save(outPath, "PNG")) {
                std::fprintf(
                    stderr, "cannot write %s\n",
                    picture::info::Printable(QFile::encodeName(outPath).toStdString()).c_str());
                return 2;
            }
        }
        std::printf("ok\t%dx%d\n", picture.size.width(), picture.size.height());
        return 0;
    } catch (const tk::Exception& e) {
        std::printf("error\t%s\n", picture::info::Printable(
                                       util::WithFullStop(e.Message().toLocal8Bit().toStdString()))
                                       .c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        // What the game's default error box says for the same failure.
        std::printf("error\t%s\n", "Out of memory.");
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool asLoadImage = argc > 1 && std::strcmp(argv[1], "--as-load-image") == 0;
    const int first = asLoadImage ? 2 : 1;
    if (argc - first < 1 || argc - first > 2) {
        std::fputs("usage: picture-info-qt [--as-load-image] FILE [OUT.png]\n", stderr);
        return 2;
    }
    // Every picture is decoded and drawn in the helper; here it is only waited for and copied.
    QCoreApplication app(argc, argv);
    return Run(QString::fromLocal8Bit(argv[first]),
               argc - first == 2 ? QString::fromLocal8Bit(argv[first + 1]) : QString(),
               asLoadImage ? picture::client::kAttended : picture::client::kUnattended);
}
