// Which windows an open modal window blocks, and that activating one hands activation back.
#include "toolkit/ModalFocus.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <memory>

class TestModalFocus : public QObject {
    Q_OBJECT

  private slots:
    void blockedBy_data();
    void blockedBy();
    void activatingABlockedWindowActivatesTheBox();
};

// The windows of each case: a main window, another top level, a dialog owned by the main
// window, and a window the dialog itself opened.
struct Windows {
    QWidget main;
    QWidget other;
    QDialog dialog{&main};
    QWidget ownOfDialog{&dialog, Qt::Window};
};

void TestModalFocus::blockedBy_data() {
    QTest::addColumn<int>("modality");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("blocked");
    const int application = Qt::ApplicationModal;
    const int window = Qt::WindowModal;
    QTest::newRow("application-modal blocks its owner") << application << "main" << true;
    QTest::newRow("application-modal blocks every other window") << application << "other" << true;
    QTest::newRow("not its own window") << application << "ownOfDialog" << false;
    QTest::newRow("not itself") << application << "dialog" << false;
    QTest::newRow("window-modal blocks its owner") << window << "main" << true;
    QTest::newRow("window-modal leaves other windows") << window << "other" << false;
    QTest::newRow("a modeless window blocks nothing") << int(Qt::NonModal) << "main" << false;
}

void TestModalFocus::blockedBy() {
    QFETCH(int, modality);
    QFETCH(QString, window);
    QFETCH(bool, blocked);
    Windows windows;
    windows.dialog.setWindowModality(static_cast<Qt::WindowModality>(modality));
    windows.main.show();
    windows.other.show();
    windows.dialog.show();
    windows.ownOfDialog.show();
    const QWidget* const named = window == QLatin1String("main")    ? &windows.main
                                 : window == QLatin1String("other") ? &windows.other
                                 : window == QLatin1String("dialog")
                                     ? static_cast<const QWidget*>(&windows.dialog)
                                     : &windows.ownOfDialog;
    QCOMPARE(tk::BlockedBy(named, &windows.dialog), blocked);
    // A hidden one blocks nothing, whatever its modality.
    windows.dialog.hide();
    QVERIFY(!tk::BlockedBy(named, &windows.dialog));
}

void TestModalFocus::activatingABlockedWindowActivatesTheBox() {
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("Text"),
                    QMessageBox::Ok, &main);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // What a compositor does on a click on the window: it activates it.
    main.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &box);
    // Once the box is closed the window may be active again.
    box.close();
    main.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &main);
}

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tk::InstallModalFocusFilter(&application);
    TestModalFocus test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_modal_focus.moc"
