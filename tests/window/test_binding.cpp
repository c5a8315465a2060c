// The form binder: the handler names in a window description reach the form's methods through
// the dispatcher, and a name the form does not offer stops the form from being built.
#include "toolkit/Application.h"
#include "toolkit/Exception.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Timer.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A form as uic would build it: controls with their event properties, handlers by name.
class BoundForm : public QWidget {
    Q_OBJECT

  public:
    // The object names let a test find a control by name, and they are what the binder's error
    // messages quote.
    BoundForm() {
        Button->setObjectName("Button");
        Label->setObjectName("Label");
        Image->setObjectName("Image");
        Timer->setObjectName("Timer");
        Item->setObjectName("Item");
        // Checkable so that a test can see whether triggering the item changed its mark.
        Item->setCheckable(true);
        addAction(Item);
    }

    // The controls are children of the form, so Qt deletes them with it.
    QPushButton* Button = new QPushButton(this);
    QLabel* Label = new QLabel(this);
    tk::TImage* Image = new tk::TImage(this);
    tk::TTimer* Timer = new tk::TTimer(this);
    QAction* Item = new QAction(this);

    struct Call {
        QObject* sender;
        Qt::KeyboardModifiers shift;
        int x;
        int y;
    };
    // Filled in the order the handlers run, so a test can check sequence and sender together.
    std::vector<Call> calls;

    // Q_INVOKABLE puts the method in the meta-object, where it can be looked up by name and
    // signature. The coordinates of -1 mark a call that carried none.
    Q_INVOKABLE void Clicked(QObject* Sender) { calls.push_back({Sender, {}, -1, -1}); }
    Q_INVOKABLE void Moved(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y) {
        calls.push_back({Sender, Shift, X, Y});
    }
    // Records the call before throwing, so the count shows that the handler was reached even
    // though it failed. The blank entry has a null sender.
    Q_INVOKABLE void Fails(QObject*) {
        calls.push_back({});
        throw tk::Exception("Invalid numeric input");
    }

  signals:
    // Has the same parameter as a click handler, so only its being a signal can disqualify it.
    void Happened(QObject* Sender);
};

} // namespace

// The tests set event properties by hand, as a window description would, and then call
// tk::SetupForm. What gets through is seen in BoundForm::calls; what does not is seen as a message
// box or as a thrown tk::Exception.
class TestBinding : public QObject {
    Q_OBJECT

  private slots:
    void everyEventReachesItsHandlerWithItsSender() {
        BoundForm form;
        // None of these names is a declared property, so Qt keeps them as dynamic ones. They must
        // be set before SetupForm reads them.
        form.setProperty("OnCreate", "Clicked");
        form.Button->setProperty("OnClick", "Clicked");
        form.Item->setProperty("OnClick", "Clicked");
        form.Image->setProperty("OnClick", "Clicked");
        form.Image->setProperty("OnMouseMove", "Moved");
        form.Timer->setProperty("OnTimer", "Clicked");
        tk::SetupForm(&form);
        QVERIFY(form.calls.empty()); // binding calls nothing

        // The creation handler has its own trigger, apart from the binding, and is therefore the
        // first call recorded.
        tk::RunCreateHandler(&form);
        form.Button->click();
        form.Item->trigger();
        emit form.Image->Click();
        emit form.Timer->Timer();
        // Two modifiers and a negative coordinate show that the arguments arrive whole and with
        // their sign.
        emit form.Image->MouseMove(Qt::ShiftModifier | Qt::ControlModifier, 17, -3);

        // Listed in the order the events were raised above; Image appears twice, once for its
        // click and once for its pointer move.
        const std::vector<QObject*> senders{&form,      form.Button, form.Item,
                                            form.Image, form.Timer,  form.Image};
        QCOMPARE(form.calls.size(), senders.size());
        for (std::size_t i = 0; i < senders.size(); ++i) {
            QCOMPARE(form.calls[i].sender, senders[i]);
        }
        QCOMPARE(form.calls.back().shift, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(form.calls.back().x, 17);
        QCOMPARE(form.calls.back().y, -3);
        // The item's check mark changes only through its handler, which left it alone.
        QVERIFY(!form.Item->isChecked());
    }

    void anErrorInAHandlerIsShownAndTheFormGoesOn() {
        std::vector<tk::MessageBoxRequest> boxes;
        const auto previous = tk::SetMessagePresenter(
            [&](const tk::MessageBoxRequest& box) { boxes.push_back(box); });
        BoundForm form;
        form.Button->setProperty("OnClick", "Fails");
        form.Timer->setProperty("OnTimer", "Clicked");
        tk::SetupForm(&form);
        form.Button->click();
        emit form.Timer->Timer();
        // Put back before the checks, because a failing check leaves the function while the
        // presenter still refers to the local boxes.
        tk::SetMessagePresenter(previous);

        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, tk::MessageBoxRequest::Kind::Error);
        // The exception's text has no full stop; the box shows it with one added.
        QCOMPARE(boxes[0].text, QString("Invalid numeric input."));
        // The failed call and the timer's call after it: the error did not stop later events from
        // being handled.
        QCOMPARE(form.calls.size(), std::size_t{2});
        QCOMPARE(form.calls[1].sender, form.Timer);
    }

    void aFaultyBindingStopsTheForm_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("message");
        // The first five rows name an event the target does have but a handler that does not fit;
        // the message spells out the signature that was sought. The remaining rows ask for an
        // event the target lacks, and there the handler itself exists, so it is the event that is
        // refused.
        QTest::newRow("no such handler")
            << "Button" << QByteArray("OnClick") << "NuovaClik"
            << "OnClick of Button names NuovaClik, but BoundForm has no handler "
               "NuovaClik(QObject*)";
        // Moved exists, but with four parameters; a click looks for one that takes the sender
        // alone.
        QTest::newRow("click bound to a mouse-move handler")
            << "Image" << QByteArray("OnClick") << "Moved"
            << "OnClick of Image names Moved, but BoundForm has no handler Moved(QObject*)";
        QTest::newRow("mouse move bound to a click handler")
            << "Image" << QByteArray("OnMouseMove") << "Clicked"
            << "OnMouseMove of Image names Clicked, but BoundForm has no handler "
               "Clicked(QObject*,Qt::KeyboardModifiers,int,int)";
        QTest::newRow("a signal is no handler")
            << "Timer" << QByteArray("OnTimer") << "Happened"
            << "OnTimer of Timer names Happened, but BoundForm has no handler "
               "Happened(QObject*)";
        QTest::newRow("creation handler missing")
            << "" << QByteArray("OnCreate") << "FormCreate"
            << "OnCreate of Form names FormCreate, but BoundForm has no handler "
               "FormCreate(QObject*)";
        QTest::newRow("a label is not clicked") << "Label" << QByteArray("OnClick") << "Clicked"
                                                << "Label has no event OnClick";
        QTest::newRow("a button has no timer") << "Button" << QByteArray("OnTimer") << "Clicked"
                                               << "Button has no event OnTimer";
        QTest::newRow("a button has no pointer moves")
            << "Button" << QByteArray("OnMouseMove") << "Moved"
            << "Button has no event OnMouseMove";
        QTest::newRow("only the form is created") << "Image" << QByteArray("OnCreate") << "Clicked"
                                                  << "Image has no event OnCreate";
    }
    void aFaultyBindingStopsTheForm() {
        QFETCH(QString, control);
        QFETCH(QByteArray, event);
        QFETCH(QString, handler);
        QFETCH(QString, message);
        BoundForm form;
        form.setObjectName("Form");
        // An empty control name stands for the form itself, which is how the creation row reaches
        // it.
        QObject* target = control.isEmpty() ? &form : form.findChild<QObject*>(control);
        QVERIFY(target);
        target->setProperty(event.constData(), handler);
        // Stays empty if SetupForm accepts the binding, and the comparison then fails, as every
        // row expects a message.
        QString thrown;
        try {
            tk::SetupForm(&form);
        } catch (const tk::Exception& e) {
            thrown = e.Message();
        }
        QCOMPARE(thrown, message);
    }
};

QTEST_MAIN(TestBinding)
#include "test_binding.moc"
