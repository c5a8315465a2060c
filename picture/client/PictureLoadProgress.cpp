// Waits for a picture load with the window painted and shielded from input, offering Cancel.
#include "picture/client/PictureLoadProgress.h"

#include "toolkit/CaptionWidth.h"
#include "toolkit/Exception.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace picture::client {

namespace {

// Swallows the player's input to one window and everything in it while it exists.
class InputShield : public QObject {
  public:
    explicit InputShield(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~InputShield() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsInput(event->type()) || !watched->isWidgetType()) {
            return false;
        }
        return static_cast<QWidget*>(watched)->window() == window_;
    }

  private:
    static bool IsInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

    QWidget* window_;
};

// The dialog's own size, widened so that a window manager shows its whole caption.
QSize FixedSize(const QWidget& dialog) {
    const QSize own = dialog.sizeHint();
    return QSize(std::max(own.width(), tk::CaptionWidth(dialog.windowTitle())), own.height());
}

} // namespace

std::optional<LoadedPicture> WaitShowingProgress(QWidget* window, PictureJob& job) {
    if (job.Running()) {
        InputShield shield(window);
        QEventLoop loop;
        bool cancelled = false;
        QProgressDialog progress(QStringLiteral("Loading picture..."), QString(), 0, 0, window);
        progress.setObjectName(QStringLiteral("PictureLoadProgress"));
        progress.setWindowTitle(window != nullptr ? window->windowTitle() : QString());
        // A small fixed box: its close box, no minimise or maximise box, no resize handle.
        progress.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint);
        // Return is no Cancel: a second Return meant for the file dialog must not lose the
        // load. Escape, the close box and a click still cancel.
        auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), &progress);
        cancelButton->setAutoDefault(false);
        cancelButton->setDefault(false);
        progress.setCancelButton(cancelButton);
        progress.setFixedSize(FixedSize(progress));
        progress.setWindowModality(Qt::WindowModal);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.setMinimumDuration(0);
        progress.reset(); // stops the timer that would show it on its own after four seconds
        const auto cancel = [&] {
            cancelled = true;
            job.Cancel();
            loop.quit();
        };
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, cancel);
        // Escape only rejects the dialog: Qt's progress window would hide and go on loading.
        QObject::connect(&progress, &QDialog::rejected, &loop, cancel);
        QObject::connect(&job, &PictureJob::finished, &loop, &QEventLoop::quit);
        QTimer delay;
        delay.setSingleShot(true);
        QObject::connect(&delay, &QTimer::timeout, &progress, [&progress] { progress.show(); });
        delay.start(kProgressDelayMs);
        loop.exec();
        progress.hide();
        if (cancelled) {
            return std::nullopt;
        }
    }
    if (!job.Picture()) {
        throw tk::Exception(job.Error());
    }
    return job.TakePicture();
}

std::optional<LoadedPicture> LoadPictureShowingProgress(QWidget* window, const QString& path,
                                                        const std::vector<QSize>& targets) {
    PictureJob job;
    job.Start(path, targets, false, runner::kAttended);
    return WaitShowingProgress(window, job);
}

} // namespace picture::client
