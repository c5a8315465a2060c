// The Qt helper program: vector pictures, bitmaps, icons and Qt's other readers.
#include "picture/helper/QtHelper.h"

#include "picture/helper/ColourProfile.h"
#include "picture/helper/OutOfMemory.h"
#include "picture/helper/Prepare.h"
#include "picture/helper/Render.h"
#include "picture/helper/Reply.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace picture::helper {

namespace {

// Qt's own handler first asks whether standard error is a terminal (an ioctl) and may write to
// the journal (a socket): neither is open to the locked-down helper.
void PrintMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    const QByteArray text = message.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}

} // namespace

int RunQtHelper(int argc, char** argv, LockDownFn lockDown) {
    if (!StartConfined()) {
        return kNotConfined;
    }
    qInstallMessageHandler(PrintMessage);
    // Newer Qt also splits image work across a pool of QtGui's own, which no thread may join once
    // the helper is locked down: this keeps that work on the calling thread.
    qputenv("QT_NO_GUI_THREADPOOL", "1");
    AnswerTooLargeWhenOutOfMemory();
    Request request;
    if (!ReadRequest(argc, argv, request)) {
        return 2;
    }
    // Drawing text needs a GUI application object; the raster readers do not, and starting one
    // costs more than reading a small picture.
    std::unique_ptr<QGuiApplication> app;
    if (NeedsGui(request.kind)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Everything the decoders load is loaded now, before the helper gives up its rights.
    PrepareColourProfiles();
    if (const auto probed = lockDown(
            {.qt = true, .fonts = PrepareDecoders(request), .startThreads = StartPoolThreads})) {
        return *probed;
    }
    // Ends without tearing down: Qt's thread pool would wait for its threads to end, and a thread
    // ending makes calls the filter does not allow.
    std::_Exit(WriteReply(Render(request)) ? 0 : 1);
}

} // namespace picture::helper
