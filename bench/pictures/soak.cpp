// A thousand Load Image cycles through the real open dialog in the real playing window: each one
// opens the dialog, lets its preview load the picture, accepts it and loads it onto the board.
// Prints the game's resident memory after the first cycles and at the end, in MiB, and how many
// loads ended in an error box (closed at once) instead of a picture.
//
//   picture-soak-bench FILE CYCLES
#include "Unit1/Unit1.h"
#include "app/Startup.h"
#include "picture/runner/HelperPath.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

double ResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    picture::runner::SetBuildTreeHelper(TESSAROLL_BUILD_TREE_HELPER);
    if (argc != 3) {
        std::fputs("usage: picture-soak-bench FILE CYCLES\n", stderr);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int cycles = std::atoi(argv[2]);
    int qtArgc = 1;
    const auto application = app::StartUp(qtArgc, argv);
    Form1->show();
    int boxes = 0;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->accept();
        }
    });
    closer.start();
    double warm = 0;
    for (int i = 0; i < cycles; ++i) {
        // Picks the file as a player does once the dialog is up, and accepts it a moment later,
        // while its preview is loading or shown.
        QTimer::singleShot(0, [&file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                std::fputs("picture-soak-bench: no open dialog\n", stderr);
                std::exit(1);
            }
            dialog->selectFile(file);
            QTimer::singleShot(20, dialog,
                               [dialog] { QMetaObject::invokeMethod(dialog, "accept"); });
        });
        Form1->Nuova->click(); // returns once the board holds the picture
        if (i == 19) {
            warm = ResidentMiB();
        }
    }
    const double end = ResidentMiB();
    std::printf("# %d cycles of %s\n", cycles, argv[1]);
    std::printf("soak_rss_after_20_mb %.1f\nsoak_rss_end_mb %.1f\nsoak_rss_growth_mb %.1f\n", warm,
                end, end - warm);
    std::printf("soak_error_boxes %d\n", boxes);
    return 0;
}
