// The score-file reader: counts, cell lines, failures, and what it leaves in the table.
#include "scores/NonEmptyCells.h"
#include "scores/ScoreFile.h"
#include "scores/ScoreTable.h"
#include "tests/common/AsNobody.h"
#include "tests/common/EnvironmentSkip.h"
#include "tests/common/UnreadableFile.h"
#include "tests/stats/CellBytes.h"
#include "toolkit/Exception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Written in Dump's line format and order, so tests compare a table against this list directly or
// insert their own cells between its entries.
const QStringList kHeaderCells = {"0\t0\tPicture Name", "1\t0\tTimes Played", "2\t0\tFastest Time",
                                  "3\t0\tLeast Moves",  "4\t0\tAvg. Time",    "5\t0\tAvg. Movies",
                                  "6\t0\tTotal Time",   "7\t0\tTotal Movies"};

// Every non-empty cell inside the counts as "col<TAB>row<TAB>text", in table order.
QStringList Dump(const ScoreTable& table) {
    QStringList cells;
    // Latin-1 maps each byte to the code point of the same number, so bytes that are not UTF-8
    // compare exactly. The text is put in last, so a percent sign in a cell cannot be taken for a
    // place marker of the column or row.
    ForEachNonEmptyCell(table, [&](qint64 col, qint64 row, std::string_view text) {
        cells << QStringLiteral("%1\t%2\t%3")
                     .arg(col)
                     .arg(row)
                     .arg(QString::fromLatin1(text.data(), qsizetype(text.size())));
    });
    return cells;
}

// Loads path; returns the error text, empty on success.
// The ceiling of these tests: the reader's code is the same at any ceiling, and a small one lets
// files of a few MiB pass it where the game's 64 MiB would take gigabytes.
constexpr std::size_t kCeiling = std::size_t{1} << 20;
// Of bytes read: above the longest file here that must load, a line of 16 times kCeiling.
constexpr std::uint64_t kScanCeiling = 32 * std::uint64_t{kCeiling};

// The caller owns the table, so it can still check what a failed load left there. An exception of
// another type is not turned into text and goes on to the test.
QString Load(const QString& path, ScoreTable& table) {
    try {
        // The first limit is on bytes stored in the table, here 1 MiB, and the second on bytes
        // read from the file, here 32 MiB.
        LoadScoreFile(path, table, {kCeiling, kScanCeiling});
    } catch (const tk::Exception& e) {
        return e.Message();
    }
    return {};
}

// Counts this process's descriptors from their entries in /proc. QDir::System is needed for those
// that lead to pipes, sockets and devices. Use the count by comparing two calls, since the test
// program has descriptors of its own.
int OpenFdCount() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first supplies the rows for
// the slot named without that ending. Helpers therefore stay outside the slots section, or they
// would be run as tests too.
class TestScoreFile : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test and each data row. If the folder could not be made, the
    // check fails here and the test body is not run.
    void init() { QVERIFY(dir_.isValid()); }

    void loads_data();
    void loads();
    void hugeCountsLoadFromATinyFile();
    void missingFileOrFolderShowsOnlyHeaders();
    void openErrorsMapToMessages_data();
    void openErrorsMapToMessages();
    void unreadableFileIsAccessDenied();
    void fileLockedForWritingIsAnIoError();
    void fileIsLeftAsItWasAndClosed_data();
    void fileIsLeftAsItWasAndClosed();
    void cellTextIsUtf8ElseWindows1252_data();
    void cellTextIsUtf8ElseWindows1252();
    void skippedBytesAndEmptyCellsAreNotStored_data();
    void skippedBytesAndEmptyCellsAreNotStored();
    void aZeroRunInsideACellIsKept();
    void storedBytesPastTheCeilingAreOutOfMemory_data();
    void storedBytesPastTheCeilingAreOutOfMemory();
    void aHoleBeyondTheCeilingFailsAtOnce();
    void scansEndAtTheCeilings_data();
    void scansEndAtTheCeilings();

  private:
    // Writes the pieces one after another; a number stands for a hole of that many zero bytes,
    // left unwritten so that the file is sparse.
    QString WriteSparse(const QList<QVariant>& pieces) {
        const QString path = dir_.filePath(QStringLiteral("sparse.dat"));
        // O_TRUNC matters because the rows reuse one file name: without it a hole would show the
        // bytes an earlier row had written there.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // A failed QVERIFY would leave just the helper and let the test go on with a bad file, so
        // qFatal ends the whole program instead.
        if (fd < 0) {
            qFatal("cannot write %s", qPrintable(path));
        }
        // The offset of the next piece. After the 10 bytes "1\n3\nhead\na" and a hole of 262144,
        // the next bytes go to 262154.
        off_t at = 0;
        for (const QVariant& piece : pieces) {
            if (piece.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = piece.toByteArray();
                // pwrite takes its offset as an argument and leaves the descriptor's own position
                // alone, so skipping a hole needs no seek. A short write counts as a failure too.
                if (::pwrite(fd, bytes.constData(), std::size_t(bytes.size()), at) !=
                    bytes.size()) {
                    qFatal("cannot write %s", qPrintable(path));
                }
                at += bytes.size();
            } else {
                at += piece.toLongLong();
                // Extending the file at once makes a hole at the very end count as well, where no
                // later write would stretch the file over it. The added bytes read as zero.
                if (::ftruncate(fd, at) != 0) {
                    qFatal("cannot extend %s", qPrintable(path));
                }
            }
        }
        ::close(fd);
        return path;
    }

    // Replaces whatever the name held before. The QFile is destroyed on return, which flushes and
    // closes it, so the bytes are in the file before the caller opens the path.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("scores.dat")) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    // One folder serves the whole run, so files outlive the test that wrote them. No test may
    // create "absent.dat", which has to stay missing.
    QTemporaryDir dir_;
};

// Each row gives the file's bytes, the grid size expected after the load, the lines expected from
// Dump and the error text, empty for success.
void TestScoreFile::loads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("cols");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("error");

    const QStringList headers8x1 = kHeaderCells;
    // Cells are read down one column before the next, so column c, row r comes from line c * 4 + r
    // + 1: column 1, row 2 is l7. The lines l1, l5 and l9 fall on row 0, where the header texts
    // replace them.
    QStringList threeByFour = {"0\t0\tPicture Name", "0\t1\tl2",  "0\t2\tl3",  "0\t3\tl4",
                               "1\t0\tTimes Played", "1\t1\tl6",  "1\t2\tl7",  "1\t3\tl8",
                               "2\t0\tFastest Time", "2\t1\tl10", "2\t2\tl11", "2\t3\tl12"};
    QByteArray twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve += "l" + QByteArray::number(i) + "\n";
    }

    QTest::newRow("empty file: one cell, no header row")
        << QByteArray() << 1LL << 1LL << QStringList{"0\t0\tPicture Name"} << QString();
    // The thirteenth line lies past the 3 * 4 cells and must not show up anywhere.
    QTest::newRow("3 by 4, column by column, first lines replaced")
        << "3\n4\n" + twelve + "ignored\n"
        << 3LL << 4LL << threeByFour << QString();
    // The first replace also turns the CR LF already present after the counts into CR CR LF, and
    // the second folds that back to CR LF.
    QTest::newRow("CR LF line ends read the same")
        << QByteArray("3\r\n4\r\n" + twelve).replace("\n", "\r\n").replace("\r\r", "\r") << 3LL
        << 4LL << threeByFour << QString();

    QByteArray twenty;
    QStringList tenByTwo = kHeaderCells;
    for (int i = 1; i <= 20; ++i) {
        twenty += "t" + QByteArray::number(i) + "\n";
    }
    // Each insert goes right behind its column's header, counting the cells inserted before it:
    // column 3 has its header at index 6, so "t8" goes to index 7.
    for (int col = 0; col < 8; ++col) {
        tenByTwo.insert(col * 2 + 1, QStringLiteral("%1\t1\tt%2").arg(col).arg(col * 2 + 2));
    }
    // There are eight fixed header texts, so columns 8 and 9 keep the file's own row 0, t17 and
    // t19.
    tenByTwo << "8\t0\tt17"
             << "8\t1\tt18"
             << "9\t0\tt19"
             << "9\t1\tt20";
    QTest::newRow("columns past the eighth show the file's header text")
        << "10\n2\n" + twenty << 10LL << 2LL << tenByTwo << QString();

    // Lines of nothing but blanks are passed over on the way to a count. The count ends at the
    // next blank and the rest of its line is dropped, so "here" and "rows" do not become cells.
    QTest::newRow("blank lines and blanks before, words after a count")
        << QByteArray("\n \t\n  2 columns here\n\r\n\t3\tthree rows\nA\nB\nC\nD\nE\nF\n") << 2LL
        << 3LL << QStringList{"0\t0\tPicture Name", "0\t1\tB", "0\t2\tC",
                              "1\t0\tTimes Played", "1\t1\tE", "1\t2\tF"}
        << QString();

    // Counts in every accepted spelling; the row count of 1 keeps the dump to the headers.
    for (const char* count : {"8", "+8", "$8", "x8", "X8", "0x8", "0X8", "$00000000008",
                              "0x0000000008", "-$FFFFFFF8", "00000008"}) {
        // The odd one is -$FFFFFFF8: the hex digits fill 32 bits and stand for -8, and the minus
        // sign turns that into 8.
        QTest::newRow(qPrintable(QStringLiteral("column count %1").arg(count)))
            << QByteArray(count) + "\n1\n"
            << 8LL << 1LL << headers8x1 << QString();
    }
    // Hex wraps into the signed 32-bit range, so $FFFFFFFF is -1 and $80000000 is -2147483648.
    // These are well-formed numbers below 1, which are raised to 1 and not refused.
    for (const char* count : {"0", "-1", "-2147483648", "$FFFFFFFF", "-$1", "$80000000"}) {
        QTest::newRow(qPrintable(QStringLiteral("count %1 is taken as 1").arg(count)))
            << "2\n" + QByteArray(count) + "\nA\nB\n"
            << 2LL << 1LL << QStringList{"0\t0\tPicture Name", "1\t0\tTimes Played"} << QString();
    }
    // The first 32 bytes are all zeros, giving 0 and so a count of 1. If the 33rd byte were read
    // too, the count would be 8.
    QTest::newRow("a run of more than 32 bytes is cut at 32")
        << QByteArray(32, '0') + "8\n1\n"
        << 1LL << 1LL << QStringList{"0\t0\tPicture Name"} << QString();

    const QStringList nothing;
    // The first two lie one past either end of the signed 32-bit range, and $100000000 needs 33
    // bits. The byte order mark is a literal of its own, as the 8 would otherwise be read as part
    // of its last hex escape.
    for (const char* count : {"2147483648", "-2147483649", "8.0", "eight", "8,", "+", "-", "0x",
                              "$", "x", "+-8", "--8", "$-8", "0x1G", "$100000000", "8abc",
                              "\xEF\xBB\xBF"
                              "8",
                              "0x-1"}) {
        // The 8 by 2 expected here is the size of a fresh table, not the file's: the load stops
        // before it sets either count, and no header texts appear.
        QTest::newRow(qPrintable(QStringLiteral("column count %1 is malformed").arg(count)))
            << QByteArray(count) + "\n2\n"
            << 8LL << 2LL << nothing << QStringLiteral("Invalid numeric input");
    }
    // The column count takes effect before the row count is read, so a failure on the second
    // leaves 5 columns beside the fresh table's 2 rows.
    QTest::newRow("good column count, malformed row count: columns kept, no headers")
        << QByteArray("5\n2.5\nA\n") << 5LL << 2LL << nothing
        << QStringLiteral("Invalid numeric input");
    QTest::newRow("both counts on one line: the second is skipped")
        << QByteArray("2 9\n3\nA\nB\nC\nD\nE\nF\n") << 2LL << 3LL
        << QStringList{"0\t0\tPicture Name", "0\t1\tB", "0\t2\tC",
                       "1\t0\tTimes Played", "1\t1\tE", "1\t2\tF"}
        << QString();
    // The 3 is dropped with the rest of the first line, so "A" is read as the row count and fails.
    // The 2 rows are the fresh table's.
    QTest::newRow("both counts on one line, then text where the row count should be")
        << QByteArray("2 3\nA\nB\n") << 2LL << 2LL << nothing
        << QStringLiteral("Invalid numeric input");
    // One more than the largest count accepted, which the next row loads.
    QTest::newRow("column count too large: grid left as it was")
        << QByteArray("134217726\n2\n") << 8LL << 2LL << nothing
        << QStringLiteral("Grid too large for operation");
    QTest::newRow("largest column count")
        << QByteArray("134217725\n1\n") << 134217725LL << 1LL << headers8x1 << QString();
    QTest::newRow("row count 1: the header texts land on the only row")
        << QByteArray("3\n1\nA\nB\nC\nD\n") << 3LL << 1LL
        << QStringList{"0\t0\tPicture Name", "1\t0\tTimes Played", "2\t0\tFastest Time"}
        << QString();
    // Column 1 gets its header text although the file ends before that cell.
    QTest::newRow("file shorter than its counts: the rest is empty")
        << QByteArray("2\n3\nA\nB") << 2LL << 3LL
        << QStringList{"0\t0\tPicture Name", "0\t1\tB", "1\t0\tTimes Played"} << QString();
    // A missing count reads as 0 and is then raised to 1, which gives the same single cell as an
    // empty file.
    QTest::newRow("counts missing at the end read as 0")
        << QByteArray("\n\n  \n") << 1LL << 1LL << QStringList{"0\t0\tPicture Name"} << QString();

    // 2 + 296 + 2 = 300 bytes, with blanks at both ends that must survive.
    const QByteArray longLine = "  " + QByteArray(296, 'w') + "  ";
    // Every CR is dropped, not just one before LF, so " a\rb \r" becomes " ab " and "c\r\r"
    // becomes "c". The empty line still takes up row 2, which is why the list goes from row 1 to
    // row 3.
    QTest::newRow("long lines, blanks, blank lines, lone CRs, no final line end")
        << "1\n6\nhead\n" + longLine + "\n\n a\rb \r\nc\r\r\nlast" << 1LL << 6LL
        << QStringList{"0\t0\tPicture Name", "0\t1\t" + QString::fromLatin1(longLine), "0\t3\t ab ",
                       "0\t4\tc", "0\t5\tlast"}
        << QString();
    // The text before Ctrl-Z is kept as the cell, and "cd" and "more" are not read. The literal is
    // split because c and d are hex digits and would join the escape.
    QTest::newRow("Ctrl-Z ends the file inside a cell")
        << QByteArray("1\n4\nhead\nab\x1A"
                      "cd\nmore\n")
        << 1LL << 4LL << QStringList{"0\t0\tPicture Name", "0\t1\tab"} << QString();
    QTest::newRow("Ctrl-Z where a count is expected reads as 0")
        << QByteArray("3\n\x1A"
                      "5\nA\n")
        << 3LL << 1LL
        << QStringList{"0\t0\tPicture Name", "1\t0\tTimes Played", "2\t0\tFastest Time"}
        << QString();
    // The reader stores raw bytes and leaves decoding to the display side. The expected text goes
    // through Latin-1 just as Dump's does, so 0xE9 matches 0xE9.
    QTest::newRow("bytes kept as they are")
        << QByteArray("1\n3\nh\n\xE9t\xE9\n\t x\t\n") << 1LL << 3LL
        << QStringList{"0\t0\tPicture Name", QString::fromLatin1("0\t1\t\xE9t\xE9"), "0\t2\t\t x\t"}
        << QString();
}

// Checks the table after failed loads too, since what an error leaves behind is part of what the
// rows expect.
void TestScoreFile::loads() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, cols);
    QFETCH(qint64, rows);
    QFETCH(QStringList, cells);
    QFETCH(QString, error);

    ScoreTable table;
    QCOMPARE(Load(Write(file), table), error);
    QCOMPARE(table.ColCount(), cols);
    QCOMPARE(table.RowCount(), rows);
    QCOMPARE(Dump(table), cells);
    // Header texts are stored even where the grid has no column for them, unless an error
    // came first.
    QCOMPARE(CellBytes(table, 7, 0), error.isEmpty() ? QByteArray("Total Movies") : QByteArray());
}

void TestScoreFile::hugeCountsLoadFromATinyFile() {
    ScoreTable table;
    QElapsedTimer clock;
    clock.start();
    // The counts declare about 2.9 * 10^17 cells while the file holds two, so time and memory have
    // to follow the file and not the grid.
    QCOMPARE(Load(Write("134217725\n2147483647\nh\nsecond\n"), table), QString());
    // Loose bound: only a walk over the declared cells could take this long.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(table.ColCount(), 134217725LL);
    QCOMPARE(table.RowCount(), 2147483647LL);
    QCOMPARE(CellBytes(table, 0, 1), QByteArray("second"));
    // The last cell of the grid can be asked for and is simply empty.
    QCOMPARE(CellBytes(table, 134217724, 2147483646), QByteArray());
    // Dump goes column by column, so "second" in column 0 comes before the headers of columns 1 to
    // 7.
    QCOMPARE(Dump(table), QStringList(kHeaderCells).mid(0, 1)
                              << "0\t1\tsecond" << kHeaderCells.mid(1));
}

// Neither a missing file nor a folder in its place is an error: the load succeeds and the 8 by 2
// grid shows its header row with nothing below.
void TestScoreFile::missingFileOrFolderShowsOnlyHeaders() {
    for (const QString& path : {dir_.filePath(QStringLiteral("absent.dat")), dir_.path()}) {
        ScoreTable table;
        QCOMPARE(Load(path, table), QString());
        QCOMPARE(table.ColCount(), 8);
        QCOMPARE(table.RowCount(), 2);
        QCOMPARE(Dump(table), kHeaderCells);
    }
}

void TestScoreFile::openErrorsMapToMessages_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    // The test body creates "plain" as a regular file, so the system refuses to look for a name
    // beneath it.
    QTest::newRow("a folder on the way is a file")
        << QStringLiteral("plain/scores.dat") << QStringLiteral("Invalid filename");
    // 5000 characters exceed Linux's limits both for one name (255 bytes) and for a whole path
    // (4096 bytes).
    QTest::newRow("name too long")
        << QString(5000, QLatin1Char('n')) << QStringLiteral("I/O error %1").arg(ENAMETOOLONG);
    // These would feed bytes for ever, or block; %1 is the path.
    const QString notRegular = QStringLiteral("Cannot open file \"%1\". Not a regular file");
    QTest::newRow("a symlink to /dev/zero") << QStringLiteral("zero") << notRegular;
    QTest::newRow("a FIFO no one writes to") << QStringLiteral("fifo") << notRegular;
}

// The rows hold names relative to the test folder, and the body makes the files they refer to
// before it loads.
void TestScoreFile::openErrorsMapToMessages() {
    QFETCH(QString, path);
    QFETCH(QString, error);
    Write("1\n1\n", QStringLiteral("plain"));
    // From the second row on, the link and the FIFO already exist and making them again fails. The
    // results are ignored because those of the first row still serve.
    QFile::link(QStringLiteral("/dev/zero"), dir_.filePath(QStringLiteral("zero")));
    ::mkfifo(QFile::encodeName(dir_.filePath(QStringLiteral("fifo"))).constData(), 0600);
    ScoreTable table;
    QElapsedTimer clock;
    clock.start();
    const QString full = dir_.filePath(path);
    // The full path is known only here, so it is filled into the messages that have a place for
    // it. The others are compared as they are.
    QCOMPARE(Load(full, table), error.contains(QLatin1String("%1")) ? error.arg(full) : error);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(table.ColCount(), 8);
    QCOMPARE(table.RowCount(), 2);
    // Unlike a missing file, these errors leave even the header row empty.
    QVERIFY(Dump(table).isEmpty());
}

// As nobody even where the tests run as root, who reads any file.
void TestScoreFile::unreadableFileIsAccessDenied() {
    const testenv::UnreadableFile file(QStringLiteral("scores.dat"), "1\n1\nA\n");
    QVERIFY2(file.Error().empty(), file.Error().c_str());
    // The lambda reports through the text it returns, empty when all is well, because QCOMPARE and
    // QVERIFY do not fit a function that returns a string. The text is checked below as
    // run.report.
    const testenv::UnprivilegedRun run = testenv::RunUnprivileged([&file]() -> std::string {
        // Asked first, so that an access error from the load is about the file itself and not
        // about a folder on the way to it.
        if (std::string way = testenv::UnreadableFile::Reachable(file.Path()); !way.empty()) {
            return way;
        }
        ScoreTable table;
        const QString error = Load(file.Path(), table);
        if (error != QLatin1String("File access denied")) {
            return "the error is \"" + error.toStdString() + "\"";
        }
        if (!Dump(table).isEmpty()) {
            return "cells were kept";
        }
        return {};
    });
    // Handled ahead of the next check, which would count this outcome as a failure although
    // nothing was tested.
    if (run.outcome == testenv::UnprivilegedRun::Outcome::NoSuchUser) {
        TESSAROLL_CANNOT_CHECK_HERE(run.report.c_str());
    }
    QVERIFY2(run.outcome == testenv::UnprivilegedRun::Outcome::Checked, run.report.c_str());
    QVERIFY2(run.report.empty(), run.report.c_str());
}

void TestScoreFile::fileLockedForWritingIsAnIoError() {
    const QString path = Write("1\n1\nA\n");
    // A flock lock belongs to the open file description and not to the process, so this descriptor
    // conflicts with the loader's own open just as another program's would. Read access is enough
    // to take an exclusive lock.
    const int writer = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(writer >= 0);
    QCOMPARE(::flock(writer, LOCK_EX | LOCK_NB), 0);
    ScoreTable table;
    // The load has to fail at once and not wait: the lock is released further down in this same
    // thread, so waiting would hang the test.
    QCOMPARE(Load(path, table), QStringLiteral("I/O error %1").arg(EWOULDBLOCK));
    QVERIFY(Dump(table).isEmpty());
    // A reader holding its own shared lock does not stand in the way.
    QCOMPARE(::flock(writer, LOCK_SH | LOCK_NB), 0);
    ScoreTable shared;
    QCOMPARE(Load(path, shared), QString());
    // The loader's lock is gone with its descriptor: a writer may lock again.
    QCOMPARE(::flock(writer, LOCK_EX | LOCK_NB), 0);
    ::close(writer);
}

void TestScoreFile::fileIsLeftAsItWasAndClosed_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("good file") << QByteArray("2\n2\nA\nB\nC\nD\n");
    // The two failing rows leave the loader by an exception, so closing the file is checked on
    // that way out as well.
    QTest::newRow("malformed count") << QByteArray("2\nrows\n");
    QTest::newRow("too many columns") << QByteArray("999999999\n1\n");
}

void TestScoreFile::fileIsLeftAsItWasAndClosed() {
    QFETCH(QByteArray, file);
    const QString path = Write(file);
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    // Counted after Write has closed its file and compared before the file is opened again for
    // checking, so a difference can come only from the load.
    const int fds = OpenFdCount();
    ScoreTable table;
    // The error text is not looked at, as some rows succeed and others fail. What matters is the
    // state of the file afterwards.
    Load(path, table);
    QCOMPARE(OpenFdCount(), fds);
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QFile check(path);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), file);
}

void TestScoreFile::cellTextIsUtf8ElseWindows1252_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("Tramonto 3") << QStringLiteral("Tramonto 3");
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << QStringLiteral("café €");
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80\x92") << QStringLiteral("café €’");
    // One bad sequence makes the whole text Windows-1252, not just the bad bytes: the lone lead
    // byte 0xC3 is shown as Ã.
    QTest::newRow("UTF-8 cut short") << QByteArray("ab\xC3") << QStringLiteral("abÃ");
    QTest::newRow("unassigned 1252 bytes keep their code points")
        << QByteArray("\x81\x8D") << QString(QChar(0x81)) + QChar(0x8D);
    // These two bytes would be a longer spelling of "/", which UTF-8 forbids, so they are shown as
    // two Windows-1252 characters. The next row does the same with three bytes.
    QTest::newRow("overlong UTF-8 is not UTF-8") << QByteArray("\xC0\xAF") << QStringLiteral("À¯");
    QTest::newRow("overlong three-byte form")
        << QByteArray("\xE0\x80\xAF") << QStringLiteral("à€¯");
    // The bytes would encode U+D800, half of a surrogate pair. In Windows-1252 0xA0 is a no-break
    // space, written as an escape here because it could not be told from a blank.
    QTest::newRow("a surrogate is not UTF-8")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("í\u00A0€");
    QTest::newRow("U+10FFFF is the last code point")
        << QByteArray("\xF4\x8F\xBF\xBF") << QString::fromUcs4(U"\U0010FFFF");
    // The bytes would encode U+110000, one past the last code point. 0x90 is unassigned in
    // Windows-1252 and so keeps its own number.
    QTest::newRow("past U+10FFFF is not UTF-8")
        << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("ô\u0090€€");
    QTest::newRow("a stray continuation byte after ASCII")
        << QByteArray("abcdefgh\x80") << QStringLiteral("abcdefgh€");
}

void TestScoreFile::cellTextIsUtf8ElseWindows1252() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    QCOMPARE(DecodeCellText(view), shown);
    // Qt's check judges as its own UTF-8 decoder does.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() does its work when its result is converted to a QString, so this variable is needed
    // before hasError() can answer. Being stateless, the decoder reports a sequence cut short at
    // the end and does not hold it back for a next call.
    const QString decoded = utf8.decode(bytes);
    QCOMPARE(QByteArrayView(bytes).isValidUtf8(), !utf8.hasError());
}

void TestScoreFile::skippedBytesAndEmptyCellsAreNotStored_data() {
    QTest::addColumn<QList<QVariant>>("pieces");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<QStringList>("cells");

    // Three times the ceiling of zero bytes, which are blanks to a count.
    const qint64 hole = 3 * qint64{kCeiling};
    const QStringList twoByTwo = {"0\t0\tPicture Name", "0\t1\tB", "1\t0\tTimes Played", "1\t1\tD"};
    QTest::newRow("hole before the column count")
        << QList<QVariant>{hole, QByteArray("2\n2\nA\nB\nC\nD\n")} << 2LL << twoByTwo;
    QTest::newRow("hole before the row count")
        << QList<QVariant>{QByteArray("2\n"), hole, QByteArray("2\nA\nB\nC\nD\n")} << 2LL
        << twoByTwo;
    // The zero byte ends the count just as a blank would, and the rest of the hole is skipped with
    // the line.
    QTest::newRow("hole after the row count on its line")
        << QList<QVariant>{QByteArray("2\n2"), hole, QByteArray("\nA\nB\nC\nD\n")} << 2LL
        << twoByTwo;
    QTest::newRow("blanks and blank lines before a count")
        << QList<QVariant>{QByteArray(3 << 20, ' ') + QByteArray(2 << 20, '\n') + "2\n" +
                           QByteArray(1 << 20, '\t') + "\n2\nA\nB\nC\nD\n"}
        << 2LL << twoByTwo;
    // Four million empty cells, then one that is not.
    const qint64 many = 4 << 20;
    // With 4194304 line ends after the counts, rows 0 to 4194303 are empty and "last" lands on row
    // 4194304, hence a count of one more. Row 0 still shows its header text.
    QTest::newRow("empty lines") << QList<QVariant>{QByteArray("1\n") +
                                                    QByteArray::number(many + 1) + "\n" +
                                                    QByteArray(int(many), '\n') + "last\n"}
                                 << many + 1
                                 << QStringList{"0\t0\tPicture Name",
                                                QStringLiteral("0\t%1\tlast").arg(many)};
    QTest::newRow("empty lines ending in CR LF, and lone CRs")
        << QList<QVariant>{QByteArray("1\n") + QByteArray::number(many + 1) + "\n" +
                           QByteArray(int(many), '\n').replace("\n", "\r\n") + "\r\rlast\n"}
        << many + 1 << QStringList{"0\t0\tPicture Name", QStringLiteral("0\t%1\tlast").arg(many)};
}

// Checks two things: that megabytes of skipped input do not disturb the cells behind them, and
// that they leave no trace in the size of the store.
void TestScoreFile::skippedBytesAndEmptyCellsAreNotStored() {
    QFETCH(QList<QVariant>, pieces);
    QFETCH(qint64, rows);
    QFETCH(QStringList, cells);
    ScoreTable table;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Load(WriteSparse(pieces), table), QString());
    // Hang guard only; the time that matters is measured in bench/stats/memory.sh.
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(table.RowCount(), rows);
    QCOMPARE(Dump(table), cells);
    // Only the non-empty cells' own bytes are kept, with one table entry each.
    const CellStore& store = table.Cells();
    std::size_t texts = 0;
    // The index runs over stored entries, not over the grid's cells, so an empty cell must not
    // turn up here at all.
    for (std::size_t i = 0; i < store.CellCount(); ++i) {
        QVERIFY(!store.TextOf(i).empty());
        texts += store.TextOf(i).size();
    }
    QCOMPARE(store.StoredBytes(), texts + CellStore::kEntryBytes * store.CellCount());
    // At 16 bytes an entry, 128 has room for at most seven one-byte texts (7 * 17 = 119), while
    // the files hold millions of skipped bytes or empty cells.
    QVERIFY2(table.Cells().StoredBytes() <= 128,
             qPrintable(QString::number(table.Cells().StoredBytes())));
}

void TestScoreFile::aZeroRunInsideACellIsKept() {
    // The hole's zero bytes are text like any other: a cell of a, a quarter of the ceiling of
    // NULs, and z.
    const qint64 zeros = qint64{kCeiling} / 4;
    ScoreTable table;
    QCOMPARE(Load(WriteSparse({QByteArray("1\n3\nhead\na"), zeros, QByteArray("z\nlast")}), table),
             QString());
    const QByteArray cell = CellBytes(table, 0, 1);
    // 262144 zero bytes plus the a and the z.
    QCOMPARE(cell.size(), zeros + 2);
    QCOMPARE(cell, "a" + QByteArray(int(zeros), '\0') + "z");
    // The cell behind the run shows that reading went on at the right place.
    QCOMPARE(CellBytes(table, 0, 2), QByteArray("last"));
}

void TestScoreFile::storedBytesPastTheCeilingAreOutOfMemory_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("ceiling");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("error");

    // Each stored cell costs its bytes and a 16-byte table entry.
    const QByteArray a(100, 'a');
    const QByteArray b(200, 'b');
    // Row 0 is a, row 1 is empty, row 2 is b and row 3 is missing. The CR after b is dropped and
    // must not be charged for.
    const QByteArray cells = "1\n4\n" + a + "\n\n" + b + "\r\n";
    // 100 + 16 for a and 200 + 16 for b make 332, so the empty cell between them has to cost
    // nothing.
    QTest::newRow("exactly at the ceiling")
        << cells << 332 << QStringList{"0\t0\tPicture Name", "0\t2\t" + b} << QString();
    // The header texts are not put in after an error, so row 0 still shows the file's own a.
    QTest::newRow("one byte past it: the cells before stay")
        << cells << 331 << QStringList{"0\t0\t" + a} << QStringLiteral("Out of memory");
    // The cell needs 100 + 16 = 116 bytes, one more than allowed.
    QTest::newRow("the first cell alone is too big")
        << cells << 115 << QStringList() << QStringLiteral("Out of memory");
    // The line's 8 MiB stay below the 32 MiB that may be read, so it is the limit on stored bytes
    // that ends the load.
    QTest::newRow("a line far longer than the ceiling fails once past it")
        << "1\n2\nh\n" + QByteArray(8 << 20, 'x') + "\n"
        << 1000 << QStringList{"0\t0\th"} << QStringLiteral("Out of memory");
}

void TestScoreFile::storedBytesPastTheCeilingAreOutOfMemory() {
    QFETCH(QByteArray, file);
    QFETCH(int, ceiling);
    QFETCH(QStringList, cells);
    QFETCH(QString, error);
    ScoreTable table;
    try {
        // Called directly and not through Load, which has a fixed ceiling, because each row brings
        // its own.
        LoadScoreFile(Write(file), table, {std::size_t(ceiling), kScanCeiling});
        // Reached only when the load did not throw, so a row that expects an error fails here.
        QVERIFY(error.isEmpty());
    } catch (const tk::Exception& e) {
        QCOMPARE(e.Message(), error);
    }
    QCOMPARE(Dump(table), cells);
    QVERIFY(table.Cells().StoredBytes() <= std::size_t(ceiling));
}

void TestScoreFile::aHoleBeyondTheCeilingFailsAtOnce() {
    // A cell of zero bytes one past the ceiling: refused before any of it is kept.
    const qint64 hole = qint64(kCeiling) + 1;
    ScoreTable table;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Load(WriteSparse({QByteArray("1\n3\nhead\n"), hole, QByteArray("\nlast\n")}), table),
             QStringLiteral("Out of memory"));
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    // The finished first cell stays with the file's text, as the load ended before the header
    // texts were put in.
    QCOMPARE(Dump(table), QStringList{"0\t0\thead"});
    // The 4 bytes of "head" and its entry: nothing of the refused cell is charged.
    QCOMPARE(table.Cells().StoredBytes(), 4 + CellStore::kEntryBytes);
}

void TestScoreFile::scansEndAtTheCeilings_data() {
    QTest::addColumn<QList<QVariant>>("pieces");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("error");

    // Each line is 16 times the ceiling: a run of real bytes past the ceiling, then a hole.
    const qint64 line = 16 * qint64{kCeiling};
    const int past = int(kCeiling) + 1;
    const QStringList headOnly = {"0\t0\thead"};
    const QString outOfMemory = QStringLiteral("Out of memory");
    QTest::newRow("a cell of carriage returns, which keep nothing")
        << QList<QVariant>{QByteArray("1\n3\nhead\n"), QByteArray(past, '\r'), line - past,
                           QByteArray("\nlast\n")}
        << headOnly << outOfMemory;
    // Nothing of it is kept, so only the count of bytes scanned ends it.
    QTest::newRow("a cell of nothing but carriage returns")
        << QList<QVariant>{QByteArray("1\n3\nhead\n"), QByteArray(2 * past, '\r'),
                           QByteArray("\nlast\n")}
        << headOnly << outOfMemory;
    QTest::newRow("a cell of blanks")
        << QList<QVariant>{QByteArray("1\n3\nhead\n"), QByteArray(past, ' '), line - past,
                           QByteArray("\nlast\n")}
        << headOnly << outOfMemory;
    QTest::newRow("a cell of text larger than the ceiling")
        << QList<QVariant>{QByteArray("1\n3\nhead\n"), QByteArray(past, 'x'), line - past,
                           QByteArray("\nlast\n")}
        << headOnly << outOfMemory;
    // Nothing of what is skipped is kept, so these load.
    QTest::newRow("carriage returns before a count")
        << QList<QVariant>{QByteArray("1\n"), QByteArray(past, '\r'), line - past,
                           QByteArray("\n3\nhead\nA\n")}
        << QStringList{"0\t0\tPicture Name", "0\t1\tA"} << QString();
    // The same run that is refused inside a cell is allowed here, because what follows a count on
    // its line is skipped.
    QTest::newRow("carriage returns after a count on its line")
        << QList<QVariant>{QByteArray("1\n3 "), QByteArray(past, '\r'), line - past,
                           QByteArray("\nhead\nA\n")}
        << QStringList{"0\t0\tPicture Name", "0\t1\tA"} << QString();

    // What is read of the whole file, kept or skipped, has its own ceiling: past it the load
    // stops as out of memory, with the cells ended before; the one cut short goes.
    const qint64 far = qint64{100} << 30;
    const qint64 scan = qint64(kScanCeiling);
    // 13 bytes with no final line end, so the last cell is finished only by the end of the file.
    // The rows below depend on that length.
    const QByteArray tail = "1\n2\nhead\nlast";
    const QStringList loaded = {"0\t0\tPicture Name", "0\t1\tlast"};
    // Skipped bytes store nothing, so without a limit on bytes read the whole hole would be gone
    // through. It comes before the first count, so there are no cells to keep.
    QTest::newRow("a 100 GiB hole before the column count")
        << QList<QVariant>{far, QByteArray("2\n2\nA\nB\nC\nD\n")} << QStringList() << outOfMemory;
    QTest::newRow("a 100 GiB hole after the row count on its line")
        << QList<QVariant>{QByteArray("2\n2 "), far, QByteArray("\nA\nB\nC\nD\n")} << QStringList()
        << outOfMemory;
    // The row count is far above the 33554432 line ends, so the load cannot finish by running out
    // of cells before it meets the limit.
    QTest::newRow("empty lines past the ceiling of bytes read")
        << QList<QVariant>{QByteArray("1\n99999999\nhead\nA\n") +
                           QByteArray(int(kScanCeiling), '\n') + "last\n"}
        << QStringList{"0\t0\thead", "0\t1\tA"} << outOfMemory;
    // A hole of 33554432 - 13 = 33554419 bytes and the 13 of the tail reach the limit exactly.
    QTest::newRow("a file exactly at the ceiling of bytes read")
        << QList<QVariant>{scan - tail.size(), tail} << loaded << QString();
    QTest::newRow("one byte past it: the cell cut short goes")
        << QList<QVariant>{scan - tail.size() + 1, tail} << headOnly << outOfMemory;
    // Ctrl-Z is the first byte past the limit and still counts as a normal end, so "last" is kept
    // and the 100 GiB behind it do not matter.
    QTest::newRow("Ctrl-Z just past it ends the file")
        << QList<QVariant>{scan - tail.size(), tail + "\x1A", far} << loaded << QString();
    // The line end after "last" completes the 1 by 2 grid, and the load has to stop there. Reading
    // on into the hole would end as out of memory.
    QTest::newRow("lines after the last cell are not read, however long")
        << QList<QVariant>{tail + "\n", far} << loaded << QString();
}

void TestScoreFile::scansEndAtTheCeilings() {
    QFETCH(QList<QVariant>, pieces);
    QFETCH(QStringList, cells);
    QFETCH(QString, error);
    // The file is made before the clock starts, so the bound below covers the load alone.
    const QString path = WriteSparse(pieces);
    ScoreTable table;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Load(path, table), error);
    // Hang guard only; the ceilings bound what is scanned.
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(Dump(table), cells);
    // Holds for the failed loads too: the limit must not be exceeded first and noticed afterwards.
    QVERIFY(table.Cells().StoredBytes() <= kCeiling);
}

// Provides a main() that needs no display. The .moc file is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestScoreFile)
#include "test_score_file.moc"
