// CPU time of one PgDn in the statistics window: 8 columns by 500 rows of about 10 KB of
// mixed-script text a cell, against the same table with short cells. Prints milliseconds of
// process CPU time per PgDn (median over the run) and their ratio.
#include "Unit2/Unit2.h"
#include "toolkit/grid/TStringGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int kCols = 8;
// 40 MB of cells: inside the reader's 64 MiB ceiling.
constexpr int kRows = 500;

// Words of several scripts, left-to-right and right-to-left, as UTF-8.
const char* const kWords[] = {
    "Tramonto", "sul",      "lago",  "Picture", "montagna",  "Überfahrt", "Ωκεανός", "θάλασσα",
    "Москва",   "рассвет",  "озеро", "שלום",    "ירושלים",   "بحيرة",     "الغروب",  "東京の夜景",
    "山と湖",   "风景照片", "12:34", "(1998)",  "«Paysage»", "—",         "café",    "Ærø",
};

QByteArray Cell(std::mt19937& random, std::size_t bytes) {
    QByteArray text;
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
    while (std::size_t(text.size()) < bytes) {
        text += kWords[pick(random)];
        text += ' ';
    }
    return text;
}

void WriteFile(const QString& path, std::size_t cellBytes) {
    std::mt19937 random(7);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.write(QByteArray::number(kCols) + "\n" + QByteArray::number(kRows) + "\n");
    for (int i = 0; i < kCols * kRows; ++i) {
        file.write(Cell(random, cellBytes) + "\n");
    }
}

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Median CPU milliseconds of one PgDn and the repaint it causes.
double PageDownMs(const QString& dataHome, std::size_t cellBytes, int pages) {
    WriteFile(dataHome + "/tessaroll/highscores.dat", cellBytes);
    TForm2 form;
    form.FormCreate(&form);
    form.show();
    QApplication::processEvents();
    tk::TStringGrid* grid = form.StringGrid1;
    grid->setFocus();
    grid->viewport()->repaint();
    std::vector<double> costs;
    for (int i = 0; i < pages; ++i) {
        const double start = CpuMs();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
        grid->viewport()->repaint();
        costs.push_back(CpuMs() - start);
    }
    std::sort(costs.begin(), costs.end());
    return costs[costs.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    if (!data.isValid() || !QDir().mkpath(data.path() + "/tessaroll")) {
        qFatal("no temporary folder");
    }
    const int pages = 60;
    const double shortMs = PageDownMs(data.path(), 12, pages);
    const double longMs = PageDownMs(data.path(), 10 * 1024, pages);
    std::printf("pgdn_short_cpu_ms %.2f\n", shortMs);
    std::printf("pgdn_long_cpu_ms %.2f\n", longMs);
    std::printf("pgdn_long/short %.2f\n", longMs / shortMs);
    return 0;
}
