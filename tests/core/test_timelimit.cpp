// The time limit's arithmetic and the texts that end a game.
#include "core/TimeLimit.h"

#include <QTest>

using namespace core;

// Checks the time limit's arithmetic and closing texts with Qt Test, which runs each private slot
// in turn and, where a slot has a _data partner, once per row of the table built there. QFETCH
// finds a column by name and type, so both must match what addColumn declared. The functions under
// test take plain values, so no window or event loop is involved.
class TestTimeLimit : public QObject {
    Q_OBJECT

  private slots:
    void periods_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<uint>("limit");
        QTest::addColumn<uint>("tick");
        // A tick is a sixtieth of the limit in milliseconds: 3 minutes give 180000, and 180000 /
        // 60 is 3000.
        QTest::newRow("1") << 1 << 60000u << 1000u;
        QTest::newRow("3") << 3 << 180000u << 3000u;
        QTest::newRow("5") << 5 << 300000u << 5000u;
    }
    void periods() {
        QFETCH(int, minutes);
        QFETCH(uint, limit);
        QFETCH(uint, tick);
        QCOMPARE(LimitPeriod(minutes), limit);
        QCOMPARE(TickPeriod(limit), tick);
    }

    void elapsedSeconds_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("seconds");
        QTest::newRow("full bar") << 1 << 60 << 0;
        QTest::newRow("empty bar, 1") << 1 << 0 << 60;
        QTest::newRow("empty bar, 3") << 3 << 0 << 180;
        QTest::newRow("empty bar, 5") << 5 << 0 << 300;
        // The bar runs down from 60, and each step lasts as many seconds as the limit has minutes:
        // (60 - 41) * 3 = 57.
        QTest::newRow("worked example") << 3 << 41 << 57;
        QTest::newRow("1 minute at 45") << 1 << 45 << 15;
    }
    void elapsedSeconds() {
        QFETCH(int, minutes);
        QFETCH(int, bar);
        QFETCH(int, seconds);
        QCOMPARE(ElapsedSeconds(minutes, bar), seconds);
    }

    void texts_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("moves");
        QTest::addColumn<QByteArray>("text");
        // A single move still reads MOVEMENTS; the text has no singular form.
        QTest::newRow("zero") << 0 << 1
                              << QByteArray("You have won in: 0 seconds \rTotal of: 1 MOVEMENTS ");
        QTest::newRow("worked example")
            << 57 << 12 << QByteArray("You have won in: 57 seconds \rTotal of: 12 MOVEMENTS ");
        QTest::newRow("large") << 300 << 100000
                               << QByteArray("You have won in: 300 seconds \rTotal of: 100000 "
                                             "MOVEMENTS ");
    }
    void texts() {
        QFETCH(int, seconds);
        QFETCH(int, moves);
        QFETCH(QByteArray, text);
        const std::string got = WinText(seconds, moves);
        // Built with its explicit size, so the whole string is compared, trailing space included.
        QCOMPARE(QByteArray(got.data(), qsizetype(got.size())), text);
        QVERIFY(got.find('\n') == std::string::npos);
        QCOMPARE(QByteArray::fromStdString(LossText()), QByteArray("You've Lost!"));
    }
};

QTEST_APPLESS_MAIN(TestTimeLimit)
#include "test_timelimit.moc"
