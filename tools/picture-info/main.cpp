// picture-info: loads a picture exactly as Load Image does and prints "ok<TAB>WxH" or the error
// text.
//
//   picture-info FILE [OUT.png]
// OUT.png receives the board's 400 x 300 rendering, over the window's silver where it is
// see-through.

#include "Exception.h"
#include "PictureLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

// The default error box adds a full stop when the message's last character sorts after '.'.
QString AsErrorBoxShowsIt(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

int Run(const QString& path, const QString& outPath) {
    try {
        const tk::LoadedPicture picture = tk::LoadPicture(path, {QSize(400, 300), QSize(160, 100)});
        if (!outPath.isEmpty()) {
            QImage board(400, 300, QImage::Format_RGB32);
            board.fill(QColor(192, 192, 192));
            QPainter painter(&board);
            painter.drawImage(0, 0, picture.renderings.front());
            painter.end();
            if (!board.save(outPath, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
                return 2;
            }
        }
        std::printf("ok\t%dx%d\n", picture.size.width(), picture.size.height());
        return 0;
    } catch (const tk::Exception& e) {
        std::printf("error\t%s\n", AsErrorBoxShowsIt(e.Message()).toUtf8().constData());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: picture-info FILE [OUT.png]\n", stderr);
        return 2;
    }
    // Metafiles are drawn with text, which needs a GUI application object; the other kinds do not,
    // and starting one costs more than reading a small picture.
    const QString suffix = QFileInfo(QString::fromLocal8Bit(argv[1])).suffix().toLower();
    std::unique_ptr<QCoreApplication> app;
    if (suffix == QLatin1String("emf") || suffix == QLatin1String("wmf") ||
        suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return Run(QString::fromLocal8Bit(argv[1]),
               argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString());
}
