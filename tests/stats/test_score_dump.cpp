// score-dump prints cell texts as the window shows them, with terminal controls escaped.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestScoreDump : public QObject {
    Q_OBJECT

  private slots:
    void cellTextsArePrintedSafely_data();
    void cellTextsArePrintedSafely();
};

void TestScoreDump::cellTextsArePrintedSafely_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("printed");

    QTest::newRow("ASCII as it is") << QByteArray("Tramonto 3") << QByteArray("Tramonto 3");
    QTest::newRow("UTF-8 as it is") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xE6\x9D\xB1")
                                    << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xE6\x9D\xB1");
    QTest::newRow("a tab as it is") << QByteArray("a\tb") << QByteArray("a\tb");
    QTest::newRow("escape sequences") << QByteArray("\x1B]0;owned\x07\x1B[31mred\x1B[0m")
                                      << QByteArray("\\x1b]0;owned\\x07\\x1b[31mred\\x1b[0m");
    QTest::newRow("NUL, backspace, form feed")
        << QByteArray("a\0b\bc\f", 6) << QByteArray("a\\x00b\\x08c\\x0c");
    QTest::newRow("the edges of C0 and DEL")
        << QByteArray("\x1F ~\x7F") << QByteArray("\\x1f ~\\x7f");
    // U+009B is CSI to a terminal that takes C1 controls; U+00A0 is a no-break space.
    QTest::newRow("C1 controls in UTF-8") << QByteArray("\xC2\x80\xC2\x9B"
                                                        "2J\xC2\x9F\xC2\xA0")
                                          << QByteArray("\\x80\\x9b"
                                                        "2J\\x9f\xC2\xA0");
    // Shown as the window decodes them: in Windows-1252 0x9B is a quotation mark, never a raw
    // CSI byte, and the five unassigned bytes are C1 controls.
    QTest::newRow("Windows-1252 in UTF-8, its unassigned bytes escaped")
        << QByteArray("caf\xE9 \x9B\x81\x8D\x8F\x90\x9D")
        << QByteArray("caf\xC3\xA9 \xE2\x80\xBA\\x81\\x8d\\x8f\\x90\\x9d");
    QTest::newRow("a backslash is doubled, so no text reads as an escape")
        << QByteArray("C:\\pics\\x1b") << QByteArray("C:\\\\pics\\\\x1b");
}

void TestScoreDump::cellTextsArePrintedSafely() {
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, printed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scores.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("10\n2\n" + QByteArray(8 * 2, '\n') + cell + "\n" + cell + "\n") > 0);
    file.close();

    QProcess dump;
    dump.start(QStringLiteral(SCORE_DUMP), {path});
    QVERIFY(dump.waitForFinished(30000));
    QCOMPARE(dump.exitCode(), 0);
    const QList<QByteArray> lines = dump.readAllStandardOutput().split('\n');
    // The counts, the window's eight header texts, then the file's header cell in column 8
    // and the cell below it.
    QCOMPARE(lines.value(0), QByteArray("10\t2"));
    QCOMPARE(lines.value(1), QByteArray("0\t0\tPicture Name"));
    QCOMPARE(lines.value(9), "8\t0\t" + printed);
    QCOMPARE(lines.value(10), "8\t1\t" + printed);
    QCOMPARE(lines.mid(11), QList<QByteArray>{QByteArray()});
}

QTEST_GUILESS_MAIN(TestScoreDump)
#include "test_score_dump.moc"
