// A playing window built as start-up builds it, with the dialog and message boxes replaced.
#include "tests/window/Fixture.h"

#include "core/Board.h"
#include "core/BoardGeometry.h"
#include "picture/client/OpenPictureDialog.h"
#include "picture/client/PictureLoadProgress.h"
#include "toolkit/Timer.h"

#include <QPainter>
#include <QTest>

// Puts a fixture in front of the real form: message boxes are recorded in boxes and the
// open-picture dialog answers with dialogAnswer, so no test waits for a person. Both replacements
// go in before the form is created, so anything FormCreate shows is caught too. Tests then load a
// picture, click cells or fire timers on form, and read the outcome from it and from boxes. The
// replacements capture this, so the fixture must outlive every box and dialog.
WindowFixture::WindowFixture() {
    previous_ = tk::SetMessagePresenter([this](const tk::MessageBoxRequest& request) {
        // Stored before whileOpen runs, so the callback already finds the request in boxes.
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
    // The form goes first, while the hooks it might still call are in place; the presenter found
    // at construction then returns for the next fixture.
    delete form;
    picture::client::TOpenPictureDialog::SetExecuteHook(nullptr);
    tk::SetMessagePresenter(previous_);
}

QImage WindowFixture::MakeImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Red climbs by 5 per column and 1 per row, modulo 256, so pixel (0,0) is (0,0,0),
            // (1,0) is (5,0,0) and (7,1) is (36,4,7).
            image.setPixel(x, y, qRgb((x * 5 + y) % 256, (y * 3 + x / 7) % 256, (x * y) % 256));
        }
    }
    return image;
}

QString WindowFixture::MakePicture(const QString& name, QSize size) {
    const QString path = dir_.filePath(name);
    // No format is passed, so Qt takes it from the suffix of the name: p.bmp is written as a
    // bitmap.
    MakeImage(size).save(path);
    return path;
}

void WindowFixture::Load(const QString& path) {
    dialogAnswer = path;
    // A helper that cannot start fails this test, not the whole run.
    try {
        form->NuovaClick(form->Nuova);
    } catch (const std::exception& e) {
        QTest::qFail(qPrintable(QStringLiteral("Load Image of %1 failed: %2")
                                    .arg(path, QString::fromUtf8(e.what()))),
                     __FILE__, __LINE__);
    }
}

void WindowFixture::LoadDecoded(const QImage& picture) {
    // The loader holds picture by reference, which is enough because it is replaced again before
    // this method returns. It gives one rendering per target, in the order of the targets, each
    // stretched to the exact size.
    form->SetPictureLoad([&picture](QWidget*, const QString&, const std::vector<QSize>& targets) {
        picture::client::LoadedPicture loaded;
        loaded.size = picture.size();
        for (const QSize& target : targets) {
            loaded.renderings.push_back(
                picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        return std::optional(std::move(loaded));
    });
    // The name only makes the dialog count as accepted; this loader ignores its path and reads no
    // file.
    dialogAnswer = dir_.filePath(QStringLiteral("decoded.png"));
    form->NuovaClick(form->Nuova);
    form->SetPictureLoad(picture::client::LoadPictureShowingProgress);
}

void WindowFixture::Fire(tk::TTimer* timer) {
    // On failure QVERIFY leaves only this helper, so a disabled timer emits nothing while the
    // calling test goes on.
    QVERIFY(timer->Enabled());
    emit timer->Timer();
}

void WindowFixture::ClickCell(core::Cell cell) {
    // The cells of the board as it is now, whether or not a game has computed CellRects yet.
    core::BoardGeometry geometry;
    geometry.ComputeCellRects(form->Image->width(), form->Image->height());
    const core::TRect& r = geometry.CellRects[cell];
    QTest::mouseClick(form->Image, Qt::LeftButton, {},
                      QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

// Goes through the cells column by column and brings each wrong one its own piece: one click picks
// the piece, the next swaps it in. Cells already passed hold their own pieces, so the wanted one
// is always further on and no finished cell is disturbed.
int WindowFixture::SolveByClicks() {
    const core::Game& game = form->Game();
    int swaps = 0;
    for (int c = 1; c <= 5; ++c) {
        for (int r = 1; r <= 5; ++r) {
            const std::uint8_t wanted = core::PieceNumber({c, r});
            if (game.Board()[c][r] == wanted) {
                continue;
            }
            core::Cell from;
            for (int i = 0; i < 25; ++i) {
                if (game.Board().Storage()[i] == wanted) {
                    // Storage runs down each column in turn: index 9 is {2, 5}.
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

int WindowFixture::Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += static_cast<int>(a.pixel(x, y) != b.pixel(x, y));
        }
    }
    return count;
}

tk::TCursor CursorOf(const QWidget* widget) {
    // Without this attribute cursor() reports the one inherited from the parent, which is not the
    // control's own.
    if (!widget->testAttribute(Qt::WA_SetCursor)) {
        return tk::crDefault;
    }
    switch (widget->cursor().shape()) {
    case Qt::ForbiddenCursor:
        return tk::crNo;
    case Qt::PointingHandCursor:
        return tk::crHandPoint;
    default:
        return tk::crDefault;
    }
}
