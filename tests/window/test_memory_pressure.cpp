// The game under a limit on its address space, as `ulimit -v` sets one: Load Image through the
// real dialog loads the samples, and never hangs or aborts. Run
// under a real X server, where Qt starts the threads the limit leaves no room for.
//
//   test_memory_pressure soft|hard BYTES [QtTest options]
#include "Unit1/Unit1.h"
#include "app/Startup.h"
#include "toolkit/MessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

const QString kSamples = QStringLiteral(TESSAROLL_SOURCE_DIR "/images/");

} // namespace

class TestMemoryPressure : public QObject {
    Q_OBJECT

  private slots:
    void loadImageLoadsTheSamples_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("photo") << "scene.jpg";
        QTest::newRow("bitmap") << "scene.bmp";
        QTest::newRow("metafile") << "shapes.emf";
        QTest::newRow("photo again") << "harbour.jpg";
    }

    void loadImageLoadsTheSamples() {
        QFETCH(QString, name);
        std::vector<tk::MessageBoxRequest> boxes;
        const auto previous =
            tk::SetMessagePresenter([&](const tk::MessageBoxRequest& r) { boxes.push_back(r); });
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            dialog->selectFile(kSamples + name);
            chosen = true;
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        const QImage before = Form1->BoardSurface();
        Form1->Nuova->click(); // returns once the load has ended, one way or the other
        tk::SetMessagePresenter(previous);
        QVERIFY(chosen);
        // The helper runs within what the limit leaves it, and these samples fit.
        QVERIFY2(boxes.empty(), qPrintable(boxes.empty() ? QString() : boxes.front().text));
        QVERIFY(Form1->Mischia->isEnabled());
        QVERIFY(Form1->BoardSurface() != before);
        // The window still paints.
        Form1->repaint();
    }
};

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "soft") != 0 && std::strcmp(argv[1], "hard") != 0)) {
        std::fputs("usage: test_memory_pressure soft|hard BYTES [QtTest options]\n", stderr);
        return 2;
    }
    const rlim_t bytes = std::strtoull(argv[2], nullptr, 10);
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = bytes;
    if (std::strcmp(argv[1], "hard") == 0) {
        limit.rlim_max = bytes;
    }
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    int qtArgc = 1;
    const auto application = app::StartUp(qtArgc, argv);
    Form1->show();
    TestMemoryPressure test;
    argv[2] = argv[0];
    return QTest::qExec(&test, argc - 2, argv + 2);
}

#include "test_memory_pressure.moc"
