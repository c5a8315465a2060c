// What loading a picture costs without the sandbox: Qt's reader in process, reduced to the board
// and the thumbnail as the helper does.
#include "Unit1/PictureSizes.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    QCoreApplication app(argc, argv);
    QImage image;
    if (!QImageReader(QString::fromLocal8Bit(argv[1])).read(&image))
        return 1;
    const QImage board = image.scaled(unit1::kBoardSize.width, unit1::kBoardSize.height,
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage thumb = image.scaled(unit1::kThumbnailSize.width, unit1::kThumbnailSize.height,
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::printf("ok\t%dx%d %d\n", image.width(), image.height(), board.width() + thumb.width());
    return 0;
}
