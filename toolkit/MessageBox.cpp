// Modal message boxes, with a seam so that tests can read them and let time pass meanwhile.
#include "toolkit/MessageBox.h"

#include "toolkit/Application.h"
#include "toolkit/CaptionWidth.h"
#include "util/FullStop.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

namespace tk {

namespace {

MessagePresenter& Presenter() {
    static MessagePresenter presenter;
    return presenter;
}

// A message box centred on the screen, frame and all, whatever its owner. Qt centres a parentless
// box there too (an owned one on its owner), but where no window has a frame yet (no window
// manager) it guesses one of 10 x 40 pixels and leaves the box that far up and left of the centre.
// A window manager frames the box only after it is shown: once the frame has settled, the box is
// centred again.
//
// Once the box is shown its frame is read from its QWindow, not from the QWidget: the widget keeps
// the frame it saw at its last move or resize, and a window manager may announce the frame only
// after that, leaving the widget to believe, for as long as the box is open, that it has none.
class ScreenCentredBox : public QMessageBox {
  public:
    ScreenCentredBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                     QWidget* owner)
        : QMessageBox(icon, title, text, buttons, owner) {
        // Qt widens a box for its title in the text's face only; a window manager's caption is
        // bold and shares the bar with its buttons. A row as wide as the caption needs keeps
        // the whole caption in view.
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            const QMargins margins = grid->contentsMargins();
            const int width = CaptionWidth(title) - margins.left() - margins.right();
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
        // The window manager frames the box a moment after it shows, with moves and resizes
        // and the frame's size announced last: on a busy machine seconds after. Look every
        // 50 ms while the box is open and centre the frame once it is known; stop once it has
        // stayed centred for half a second, or after a few tries should a window manager insist
        // on a place of its own.
        settle_.setInterval(50);
        connect(&settle_, &QTimer::timeout, this, [this] {
            if (!isVisible() || !FrameKnown()) {
                return;
            }
            if (Frame().topLeft() == Target()) {
                if (++steady_ >= 10) {
                    settle_.stop();
                }
                return;
            }
            steady_ = 0;
            if (++recentred_ > 5) {
                settle_.stop();
                return;
            }
            Centre();
        });
    }

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // sizes the box to its text
        if (!event->spontaneous()) {
            Centre();
            settle_.start();
        }
    }

  private:
    // The QWindow catches up with the widget's geometry only once it is shown.
    const QWindow* Shown() const {
        const QWindow* window = windowHandle();
        return window != nullptr && window->isVisible() ? window : nullptr;
    }

    QRect Frame() const { return Shown() != nullptr ? Shown()->frameGeometry() : frameGeometry(); }

    bool FrameKnown() const { return Shown() != nullptr && !Shown()->frameMargins().isNull(); }

    // Where the frame's top-left corner belongs; a frame not yet known is guessed from the
    // active window's.
    QPoint Target() const {
        const QWidget* active = QApplication::activeWindow();
        if (active == this) {
            active = nullptr;
        }
        const QScreen* screen =
            active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return Frame().topLeft();
        }
        QSize outer = Frame().size();
        if (!FrameKnown() && active != nullptr && active->windowHandle() != nullptr) {
            const QMargins guess = active->windowHandle()->frameMargins();
            outer += QSize(guess.left() + guess.right(), guess.top() + guess.bottom());
        }
        const QRect area = screen->availableGeometry();
        return QPoint(area.x() + (area.width() - outer.width()) / 2,
                      area.y() + (area.height() - outer.height()) / 2);
    }

    // Once shown, the box is placed inside the frame through the QWindow: QWidget::move would go by
    // the widget's own idea of the frame. Placing the frame itself (QWindow::setFramePosition)
    // leaves it where it is under some window managers, such as openbox.
    void Centre() {
        if (Shown() != nullptr) {
            const QMargins frame = Shown()->frameMargins();
            windowHandle()->setPosition(Target() + QPoint(frame.left(), frame.top()));
        } else {
            move(Target());
        }
    }

    QTimer settle_;
    int steady_ = 0;
    int recentred_ = 0;
};

// The playing window while it is on screen: a box transient for it stays above it, where a
// click on it would otherwise raise the window over the box (Wayland compositors do).
QWidget* Owner() {
    const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance());
    QWidget* main = application != nullptr ? application->MainForm() : nullptr;
    return main != nullptr && main->isVisible() ? main : nullptr;
}

void ShowReal(const MessageBoxRequest& request) {
    // exec() runs a nested event loop: timers keep firing while the box waits for OK.
    ScreenCentredBox box(request.kind == MessageBoxRequest::Kind::Information
                             ? QMessageBox::Information
                             : QMessageBox::Critical,
                         request.caption, QString(request.text).replace(QLatin1Char('\r'), '\n'),
                         QMessageBox::Ok, Owner());
    // Texts name files the player did not choose the names of: shown as written, never read as
    // markup (a name may hold a heading or a link that would open a browser).
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void Present(const MessageBoxRequest& request) {
    // Copy first: the presenter may replace itself while the box is "open".
    const MessagePresenter presenter = Presenter();
    if (presenter) {
        presenter(request);
    } else {
        ShowReal(request);
    }
}

} // namespace

MessagePresenter SetMessagePresenter(MessagePresenter presenter) {
    MessagePresenter previous = std::move(Presenter());
    Presenter() = std::move(presenter);
    return previous;
}

void ShowInformation(const QString& text) {
    Present({MessageBoxRequest::Kind::Information, QStringLiteral("Information"), text});
}

void ShowErrorBox(const QString& text) {
    Present({MessageBoxRequest::Kind::Error, ApplicationTitle(), ErrorBoxText(text)});
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && util::TakesFullStop(message.back().unicode())) {
        return message + QLatin1Char('.');
    }
    return message;
}

} // namespace tk
