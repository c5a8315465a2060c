// Modal message boxes, with a seam so that tests can read them and let time pass meanwhile.
#include "MessageBox.h"

#include "Application.h"

#include <QMessageBox>

namespace tk {

namespace {

MessagePresenter& Presenter() {
    static MessagePresenter presenter;
    return presenter;
}

void ShowReal(const MessageBoxRequest& request) {
    // exec() runs a nested event loop: timers keep firing while the box waits for OK.
    QMessageBox box(request.kind == MessageBoxRequest::Kind::Information ? QMessageBox::Information
                                                                         : QMessageBox::Critical,
                    request.caption, QString(request.text).replace(QLatin1Char('\r'), '\n'),
                    QMessageBox::Ok);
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
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + QLatin1Char('.');
    }
    return message;
}

} // namespace tk
