// The open-picture dialog component: hidden component, test seam, preview pane and the real dialog.
#include "picture/client/OpenPictureDialog.h"
#include "picture/client/PictureLoader.h"
#include "picture/client/PicturePreviewPane.h"
#include "toolkit/Hints.h"
#include "ui_dialog_host.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>

namespace {

const QString kSamples = QStringLiteral(TESSAROLL_SOURCE_DIR "/images/");

// What the preview pane shows: its label (" (WxH)" or "Picture:"), and in the picture area a
// caption ("(None)", "Invalid image" or nothing) or the picture.
QString Label(const QWidget* pane) {
    return pane->findChild<QLabel*>(QStringLiteral("PictureLabel"))->text();
}
QString Caption(const QWidget* pane) {
    return pane->findChild<QLabel*>(QStringLiteral("PictureImage"))->text();
}
bool ShowsPicture(const QWidget* pane) {
    return !pane->findChild<QLabel*>(QStringLiteral("PictureImage"))->pixmap().isNull();
}

QFileDialog* OpenFileDialog() {
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

} // namespace

class TestOpenPictureDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Checks the open dialog and selects a file in it; *checked is set only if every check passed.
  private:
    void DriveDialog(QFileDialog* dialog, bool* checked) {
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Open"));
        QCOMPARE(dialog->nameFilters(), picture::client::PictureNameFilters());
        QCOMPARE(dialog->selectedNameFilter(), picture::client::PictureNameFilters().front());
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir_.path()).canonicalPath());
        QCOMPARE(dialog->defaultSuffix(), QString());
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(dialog->isSizeGripEnabled());

        auto* view = dialog->findChild<QListView*>("listView");
        auto* pane = dialog->findChild<picture::client::PicturePreviewPane*>();
        QVERIFY(view && pane);
        QCOMPARE(Label(pane), QStringLiteral("Picture:"));
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        QVERIFY(model);
        const QString scene = QDir(dir_.path()).canonicalPath() + "/scene.jpg";
        QVERIFY(QTest::qWaitFor([&] { return model->index(scene).isValid(); }, 5000));
        view->setCurrentIndex(model->index(scene));
        QTRY_COMPARE_WITH_TIMEOUT(Label(pane), QStringLiteral(" (800x600)"), 10000);
        QVERIFY(ShowsPicture(pane));

        // A typed name need not exist: loading it later says so.
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        view->clearSelection();
        edit->clearFocus(); // selectFile leaves the name box alone while it has the focus
        dialog->selectFile("typed.jpg");
        QCOMPARE(edit->text(), QStringLiteral("typed.jpg"));
        *checked = true;
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(QFile::copy(kSamples + "scene.jpg", dir_.filePath("scene.jpg")));
        QFile bad(dir_.filePath("broken.bmp"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("BM broken");
        // A sparse file whose name is long and whose size is the widest text the Size column
        // shows: "1,023.99 GiB".
        QFile huge(dir_.filePath("the widest entry of its folder.bmp"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize((qint64(1023) << 30) + (qint64(1013) << 20)));
    }

    void cleanup() { picture::client::TOpenPictureDialog::SetExecuteHook(nullptr); }

    void componentIsHiddenAndTakesNoSpace() {
        QWidget window;
        auto* dialog = new picture::client::TOpenPictureDialog(&window);
        window.resize(300, 200);
        window.show();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->size(), QSize(0, 0));
        QCOMPARE(dialog->InitialDir(), QString());
        QVERIFY(dialog->setProperty("InitialDir", QStringLiteral("images")));
        QCOMPARE(dialog->InitialDir(), QStringLiteral("images"));
    }

    // The component as a window description places it: uic sets its starting folder.
    void placedByWindowDescription() {
        QWidget host;
        Ui::DialogHost ui;
        ui.setupUi(&host);
        host.show();
        QCOMPARE(ui.OpenImm->InitialDir(), QStringLiteral("images"));
        QVERIFY(!ui.OpenImm->isVisible());
    }

    void hookReplacesTheDialog() {
        picture::client::TOpenPictureDialog dialog;
        int calls = 0;
        picture::client::TOpenPictureDialog::SetExecuteHook(
            [&](picture::client::TOpenPictureDialog& d) -> std::optional<QString> {
                ++calls;
                if (&d != &dialog)
                    return std::nullopt;
                return calls == 1 ? std::optional<QString>("/somewhere/photo.jpg") : std::nullopt;
            });
        QVERIFY(dialog.Execute());
        QCOMPARE(dialog.FileName(), QStringLiteral("/somewhere/photo.jpg"));
        QVERIFY(!dialog.Execute());
        QCOMPARE(calls, 2);
    }

    void previewPaneTexts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("picture");
        QTest::newRow("picture") << dir_.filePath("scene.jpg") << " (800x600)"
                                 << "" << true;
        QTest::newRow("no path") << ""
                                 << "Picture:"
                                 << "(None)" << false;
        QTest::newRow("folder") << dir_.path() << "Picture:"
                                << "(None)" << false;
        QTest::newRow("missing") << dir_.filePath("nothing.jpg") << "Picture:"
                                 << "(None)" << false;
        QTest::newRow("does not load") << dir_.filePath("broken.bmp") << "Picture:"
                                       << "(None)" << false;
    }

    void previewPaneTexts() {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(bool, picture);
        picture::client::PicturePreviewPane pane;
        // A load still running when the selection moves on is dropped, not shown late.
        pane.ShowFile(dir_.filePath("scene.jpg"));
        pane.ShowFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(!pane.Loading(), 10000);
        QTest::qWait(50); // a stale answer, were it still connected, would arrive now
        QCOMPARE(Label(&pane), label);
        QCOMPARE(Caption(&pane), caption);
        QCOMPARE(ShowsPicture(&pane), picture);
        auto* button = pane.findChild<QWidget*>("PreviewButton");
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Preview"));
        QCOMPARE(button->isEnabled(), picture);
    }

    void previewPaneIsNamedForAssistiveTechnology_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description"); // null: not checked
        const QString scene = dir_.filePath("scene.jpg");
        QTest::newRow("button") << scene << "PreviewButton"
                                << "Preview" << QString();
        QTest::newRow("button, disabled") << ""
                                          << "PreviewButton"
                                          << "Preview" << QString();
        QTest::newRow("size") << scene << "PictureLabel"
                              << "Picture size: 800 by 600 pixels" << QString();
        QTest::newRow("no size") << ""
                                 << "PictureLabel"
                                 << "Picture size: none" << QString();
        QTest::newRow("size gone") << dir_.filePath("broken.bmp") << "PictureLabel"
                                   << "Picture size: none" << QString();
        QTest::newRow("picture") << scene << "PictureImage"
                                 << "Picture preview"
                                 << "The selected picture, reduced";
        QTest::newRow("no picture") << ""
                                    << "PictureImage"
                                    << "Picture preview"
                                    << "(None)";
    }

    void previewPaneIsNamedForAssistiveTechnology() {
        QFETCH(QString, path);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        picture::client::PicturePreviewPane pane;
        pane.ShowFile(dir_.filePath("scene.jpg"));
        QTRY_VERIFY_WITH_TIMEOUT(!pane.Loading(), 10000);
        pane.ShowFile(path); // what the last selection showed is not left in the names
        QTRY_VERIFY_WITH_TIMEOUT(!pane.Loading(), 10000);
        auto* widget = pane.findChild<QWidget*>(control);
        QVERIFY(widget);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(node);
        QCOMPARE(node->text(QAccessible::Name), name);
        if (!description.isNull()) {
            QCOMPARE(node->text(QAccessible::Description), description);
        }
    }

    // The button shows its hint on hover under the game's hint rules, which silence every
    // control of a window that has no hint setting, as the open dialog has none.
    void previewButtonHintOnHover() {
        tk::InstallHintFilter(qApp);
        picture::client::PicturePreviewPane pane;
        pane.ShowFile(dir_.filePath("scene.jpg"));
        QTRY_VERIFY_WITH_TIMEOUT(!pane.Loading(), 10000);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        auto* button = pane.findChild<QWidget*>("PreviewButton");
        QVERIFY(button && button->isEnabled());
        QTest::mouseMove(&pane, QPoint(0, 0));
        QTest::mouseMove(button, button->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);
        QCOMPARE(QToolTip::text(), QStringLiteral("Preview"));
        QToolTip::hideText();
    }

    void detailColumnsFitTheirContents_data() {
        QTest::addColumn<int>("column");
        QTest::newRow("Name") << 0;
        QTest::newRow("Size") << 1;
        QTest::newRow("Type") << 2;
    }

    // Whatever the screen's scale, a column is as wide as its widest entry and its title.
    void detailColumnsFitTheirContents() {
        QFETCH(int, column);
        QWidget window;
        auto* component = new picture::client::TOpenPictureDialog(&window);
        component->setInitialDir(dir_.path());
        window.show();
        bool loaded = false;
        bool fits = false;
        QString seen;
        QTimer::singleShot(0, this, [&] {
            QFileDialog* dialog = OpenFileDialog();
            if (!dialog)
                return;
            dialog->setViewMode(QFileDialog::Detail);
            auto* view = dialog->findChild<QTreeView*>("treeView");
            auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
            const QAbstractItemView* entries = view; // its measure of a column is public here
            const QString huge =
                QDir(dir_.path()).canonicalPath() + "/the widest entry of its folder.bmp";
            loaded = model && QTest::qWaitFor(
                                  [&] {
                                      const QModelIndex row = model->index(huge, column);
                                      return row.isValid() && !row.data().toString().isEmpty();
                                  },
                                  5000);
            fits = loaded &&
                   QTest::qWaitFor(
                       [&] {
                           const int needed = std::max(entries->sizeHintForColumn(column),
                                                       view->header()->sectionSizeHint(column));
                           const int width = view->header()->sectionSize(column);
                           seen = QStringLiteral("%1 wide, needs %2").arg(width).arg(needed);
                           return width >= needed;
                       },
                       2000);
            dialog->reject();
        });
        QVERIFY(!component->Execute());
        QVERIFY(loaded);
        QVERIFY2(fits, qPrintable(seen));
    }

    // The real dialog, driven through its list view and file name box.
    void realDialog() {
        QWidget window;
        auto* component = new picture::client::TOpenPictureDialog(&window);
        component->setInitialDir(dir_.path());
        window.show();

        bool checked = false;
        QFileDialog* first = nullptr;
        QWidget* completions = nullptr;
        QTimer::singleShot(0, this, [&] {
            first = OpenFileDialog();
            DriveDialog(first, &checked);
            if (!first)
                return;
            // Typing opens the name box's list of completions, a window of its own.
            auto* edit = first->findChild<QLineEdit*>("fileNameEdit");
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, "sc");
            completions = edit->completer()->popup();
            checked = checked && QTest::qWaitFor([&] { return completions->isVisible(); }, 5000);
            edit->setText("typed.jpg");
            QMetaObject::invokeMethod(first, checked ? "accept" : "reject");
        });
        const bool accepted = component->Execute();
        QVERIFY(checked);
        QVERIFY(accepted);
        // The dialog is kept for the next opening; what it showed is not left over the game.
        QVERIFY(completions != nullptr && !completions->isVisible());
        QCOMPARE(QFileInfo(component->FileName()).fileName(), QStringLiteral("typed.jpg"));
        QCOMPARE(QFileInfo(component->FileName()).dir().canonicalPath(),
                 QDir(dir_.path()).canonicalPath());

        // One dialog for the whole run, which opens each time as if it were new: the first
        // filter, the starting folder, nothing previewed, whatever the last opening left.
        first->selectNameFilter(picture::client::PictureNameFilters().at(3));
        first->setDirectory(QDir::rootPath());
        checked = false;
        QFileDialog* second = nullptr;
        QTimer::singleShot(0, this, [&] {
            second = OpenFileDialog();
            DriveDialog(second, &checked);
            if (second)
                second->reject();
        });
        QVERIFY(!component->Execute());
        QVERIFY(checked);
        QCOMPARE(second, first);
    }
};

QTEST_MAIN(TestOpenPictureDialog)
#include "test_open_picture_dialog.moc"
