// Load Image in the real playing window, timed from the moment the open dialog returns a file to
// the moment the board showing it has been painted. Prints one time per load, in microseconds.
//
//   picture-in-game-bench FILE RUNS
#include "Unit1/Unit1.h"
#include "app/Startup.h"
#include "picture/client/OpenPictureDialog.h"
#include "picture/runner/HelperPath.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Stops the clock once a paint of the board has finished.
class BoardPainted : public QObject {
  public:
    BoardPainted(QElapsedTimer& clock, QEventLoop& loop) : clock_(clock), loop_(loop) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && armed_) {
            armed_ = false;
            // Posted behind this paint: it runs once the board is drawn.
            QTimer::singleShot(0, this, [this] {
                elapsed_ = clock_.nsecsElapsed();
                loop_.quit();
            });
        }
        return false;
    }
    bool armed_ = false;
    qint64 elapsed_ = 0;

  private:
    QElapsedTimer& clock_;
    QEventLoop& loop_;
};

} // namespace

int main(int argc, char** argv) {
    picture::runner::SetBuildTreeHelper(TESSAROLL_BUILD_TREE_HELPER);
    if (argc != 3) {
        std::fputs("usage: picture-in-game-bench FILE RUNS\n", stderr);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int runs = std::atoi(argv[2]);
    int qtArgc = 1;
    const auto application = app::StartUp(qtArgc, argv);
    QElapsedTimer clock;
    QEventLoop loop;
    BoardPainted painted(clock, loop);
    Form1->Image->installEventFilter(&painted);
    picture::client::TOpenPictureDialog::SetExecuteHook([&](auto&) {
        painted.armed_ = true;
        clock.start();
        return std::optional<QString>(file);
    });
    Form1->show();
    // The window is up and idle before the first load.
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    for (int i = 0; i < runs; ++i) {
        QTimer::singleShot(0, Form1->Nuova, [] { Form1->Nuova->click(); });
        loop.exec();
        if (painted.armed_ || Form1->Label1->isVisible()) {
            std::fputs("picture-in-game-bench: the board never showed the picture\n", stderr);
            return 1;
        }
        std::printf("%lld\n", painted.elapsed_ / 1000);
    }
    return 0;
}
