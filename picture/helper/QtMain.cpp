// tessaroll-picture-helper-qt: the picture helper for every kind it does not decode without Qt
// (vector pictures, bitmaps, icons, Qt's other readers). tessaroll-picture-helper becomes this
// program with the same command line; see main.cpp there for what a helper is for.

#include "Prepare.h"
#include "Render.h"
#include "Reply.h"
#include "Start.h"

#include <QGuiApplication>

#include <memory>

int main(int argc, char** argv) {
    picture::helper::DieWithParent();
    picture::helper::Request request;
    if (!picture::helper::ReadRequest(argc, argv, request)) {
        return 2;
    }
    // Drawing text needs a GUI application object; the raster readers do not, and starting one
    // costs more than reading a small picture.
    std::unique_ptr<QGuiApplication> app;
    if (picture::helper::NeedsGui(request.kind)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Everything the decoders load is loaded now, before the helper gives up its rights.
    if (const auto probed =
            picture::helper::LockDownForDecoding(picture::helper::PrepareDecoders(request))) {
        return *probed;
    }
    return picture::helper::WriteReply(picture::helper::Render(request)) ? 0 : 1;
}
