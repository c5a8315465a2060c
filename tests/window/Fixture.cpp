// A playing window built as start-up builds it, with the dialog and message boxes replaced.
#include "Fixture.h"

#include "Board.h"
#include "OpenPictureDialog.h"
#include "TimeLimit.h"
#include "Timer.h"

#include <QPainter>
#include <QTest>

WindowFixture::WindowFixture() {
    core::ResetGameState();
    previous_ = tk::SetMessagePresenter([this](const tk::MessageBoxRequest& request) {
        boxes.push_back(request);
        if (whileOpen) {
            whileOpen(request);
        }
    });
    picture::client::TOpenPictureDialog::SetExecuteHook(
        [this](picture::client::TOpenPictureDialog&) {
            ++dialogRuns;
            return dialogAnswer;
        });
    form = new TForm1();
    form->FormCreate(form);
}

WindowFixture::~WindowFixture() {
    delete form;
    picture::client::TOpenPictureDialog::SetExecuteHook(nullptr);
    tk::SetMessagePresenter(previous_);
}

QString WindowFixture::MakePicture(const QString& name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 5 + y) % 256, (y * 3 + x / 7) % 256, (x * y) % 256));
        }
    }
    const QString path = dir_.filePath(name);
    image.save(path);
    return path;
}

void WindowFixture::Load(const QString& path) {
    dialogAnswer = path;
    form->NuovaClick(form->Nuova);
}

void WindowFixture::Fire(tk::TTimer* timer) {
    QVERIFY(timer->Enabled());
    emit timer->Timer();
}

void WindowFixture::ClickCell(core::Cell cell) {
    const core::TRect& r = core::CellRects[cell];
    QTest::mouseClick(form->Image, Qt::LeftButton, {},
                      QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

int WindowFixture::SolveByClicks() {
    int swaps = 0;
    for (int c = 1; c <= 5; ++c) {
        for (int r = 1; r <= 5; ++r) {
            const std::uint8_t wanted = core::PieceNumber({c, r});
            if (core::Board[c][r] == wanted) {
                continue;
            }
            core::Cell from;
            for (int i = 0; i < 25; ++i) {
                if (core::Board.Storage()[i] == wanted) {
                    from = {i / 5 + 1, i % 5 + 1};
                }
            }
            ClickCell(from);
            ClickCell({c, r});
            ++swaps;
        }
    }
    return swaps;
}

QStringList WindowFixture::Texts() const {
    QStringList texts;
    for (const auto& box : boxes) {
        texts << box.text;
    }
    return texts;
}
