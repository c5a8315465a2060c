// The application object: title, forms, the message loop and the default error box.
#pragma once

#include <QApplication>

#include <functional>
#include <vector>

namespace tk {

class TApplication : public QApplication {
    Q_OBJECT

  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void SetTitle(const QString& title);

    // Creates a form; the first one becomes the main window and owns the others. Its OnCreate
    // handler runs through the dispatcher, so an error there is shown and the creation still
    // completes.
    template <typename Form> void CreateForm(Form*& reference) {
        auto* form = new Form();
        reference = form;
        Created(form);
    }
    QWidget* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }

    // Shows the main form and runs the message loop until it closes; returns the exit code.
    int Run();

    // Last safety net: an exception that escapes a handler never crosses Qt code.
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void Created(QWidget* form);
    std::vector<QWidget*> forms_;
};

// The application's title: the caption of the default error box.
QString ApplicationTitle();

// Runs one event handler: an error ends it there and is shown in the default error box.
void Dispatch(const std::function<void()>& handler);

// Shows the current exception (call from a catch block) in the default error box.
void ShowCurrentException();

} // namespace tk
