// How closely the 60 ticks and the loss of a one-minute game keep to the wall clock, in the
// real event loop: prints each deviation's worst case in milliseconds.
#include "Unit1/Unit1.h"
#include "Unit2/Unit2.h"
#include "picture/client/OpenPictureDialog.h"
#include "picture/runner/HelperPath.h"
#include "toolkit/Application.h"
#include "toolkit/MessageBox.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

// Plays one unattended game in the real event loop and measures its timers. A hook supplies a
// generated picture, the load and start handlers are called directly, and no clicks follow, so the
// time limit ends the game. Its message stops the loop, after which the recorded times are
// compared with whole seconds.
int main(int, char** argv) {
    picture::runner::SetBuildTreeHelper(TESSAROLL_BUILD_TREE_HELPER);
    // Must be set before the application is constructed, as Qt picks its platform then; a value
    // already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    tk::TApplication application(qtArgc, argv);
    application.SetTitle(QStringLiteral("Corvantel - Tessaroll"));
    application.CreateForm(Form1);
    application.CreateForm(Form2);

    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.bmp"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(picture);
    picture::client::TOpenPictureDialog::SetExecuteHook(
        [&](picture::client::TOpenPictureDialog&) { return picture; });

    QElapsedTimer clock;
    std::vector<qint64> ticks;
    qint64 loss = -1;
    QObject::connect(Form1->Timer2, &tk::TTimer::Timer, [&] { ticks.push_back(clock.elapsed()); });
    tk::SetMessagePresenter([&](const tk::MessageBoxRequest&) {
        loss = clock.elapsed();
        application.quit();
    });
    application.MainForm()->show();
    Form1->NuovaClick(Form1->Nuova);
    // Started after the picture has loaded, so loading is not counted, but before the handler that
    // starts the game.
    clock.start();
    Form1->MischiaClick(Form1->Mischia);
    application.exec();

    qint64 worstTick = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // Ticks are matched by arrival order: the third is due at 3000, so 3004 deviates by 4. One
        // missing tick makes each later one look about 1000 late.
        const qint64 expected = static_cast<qint64>(i + 1) * 1000;
        worstTick = std::max(worstTick, std::llabs(ticks[i] - expected));
    }
    std::printf("ticks_arrived %zu\n", ticks.size());
    std::printf("tick_worst_deviation_ms %lld\n", static_cast<long long>(worstTick));
    // Calling back() on an empty vector is undefined.
    if (!ticks.empty()) {
        std::printf("last_tick_ms %lld\n", static_cast<long long>(ticks.back()));
    }
    std::printf("loss_ms %lld\n", static_cast<long long>(loss));
    std::printf("loss_deviation_ms %lld\n", static_cast<long long>(std::llabs(loss - 60000)));
    return 0;
}
