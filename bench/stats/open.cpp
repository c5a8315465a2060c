// Wall time from creating the statistics window until it is shown and repainted, with a 100 GiB
// sparse score file (a hole of zero bytes, which read as blanks before the column count) against a
// tiny one. Prints the median milliseconds of each (target for the huge file: under 2000) and their
// ratio.
#include "Unit2/Unit2.h"
#include "toolkit/Exception.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void WriteFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.write("8\n2\n") ||
        (size > 4 && !file.resize(size))) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// Median seconds from creating the window until it is shown and repainted.
double OpenSeconds(const QString& dataHome, qint64 size, int runs, QString& error) {
    WriteFile(dataHome + "/tessaroll/highscores.dat", size);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        TForm2 form;
        try {
            form.FormCreate(&form);
        } catch (const tk::Exception& e) {
            // The game shows this in a box and goes on.
            error = e.Message();
        }
        form.show();
        form.repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    if (!data.isValid() || !QDir().mkpath(data.path() + "/tessaroll")) {
        qFatal("no temporary folder");
    }
    const int runs = 7;
    QString tinyError;
    QString hugeError;
    // A warm-up, so that both find fonts and libraries loaded.
    OpenSeconds(data.path(), 0, 1, tinyError);
    const double tiny = OpenSeconds(data.path(), 0, runs, tinyError);
    const double huge = OpenSeconds(data.path(), qint64{100} << 30, runs, hugeError);
    std::printf("open_tiny_ms %.2f%s\n", tiny * 1e3, qPrintable(tinyError));
    std::printf("open_sparse_100g_ms %.2f (%s)\n", huge * 1e3, qPrintable(hugeError));
    std::printf("open_sparse_100g/tiny %.2f\n", huge / tiny);
    return 0;
}
