// The application object: title, forms, the message loop and the default error box.
#include "toolkit/Application.h"

#include "toolkit/Exception.h"
#include "toolkit/Form.h"
#include "toolkit/Hints.h"
#include "toolkit/MessageBox.h"
#include "toolkit/ModalFocus.h"

#include <QWidget>

#include <exception>
#include <new>

namespace tk {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallHintFilter(this);
    InstallModalFocusFilter(this);
}

TApplication::~TApplication() {
    // The last created form goes first, as the forms were built on one another.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        delete *it;
    }
}

namespace {
QString& TitleText() {
    static QString title;
    return title;
}
} // namespace

void TApplication::SetTitle(const QString& title) {
    TitleText() = title;
}

QString ApplicationTitle() {
    return TitleText();
}

void TApplication::Created(QWidget* form) {
    if (!forms_.empty()) {
        // Only the main form's closing ends the program.
        form->setAttribute(Qt::WA_QuitOnClose, false);
        // Owned by the main form, as a window of its own: transient for it, so a compositor
        // keeps it above the main form and floats it. X11 names a transient window only of the
        // dialog type. It keeps its place, size and frame buttons.
        const QPoint place = form->pos();
        form->setParent(forms_.front(), (form->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        form->move(place);
    }
    forms_.push_back(form);
    RunCreateHandler(form);
}

int TApplication::Run() {
    if (QWidget* main = MainForm()) {
        main->show();
    }
    exec();
    return 0;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void ShowCurrentException() {
    try {
        throw;
    } catch (const Exception& e) {
        ShowErrorBox(e.Message());
    } catch (const std::bad_alloc&) {
        ShowErrorBox(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

void Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        try {
            ShowCurrentException();
        } catch (...) {
            // Showing the box itself failed (no memory); nothing sensible is left to do.
        }
    }
}

} // namespace tk
