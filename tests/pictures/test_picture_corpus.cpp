// Every file of the shared picture corpus through picture-info, each in its own limited process:
// good files load, the others load or fail with their format's text, and none crashes or hangs.
#include "tests/common/PictureCorpus.h"
#include "tests/common/SkipAwareMain.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <sys/resource.h>

namespace {

// Valid files that our decoders do not support; they must still fail with their format's text.
const QStringList kUnsupportedGood = {
    // libwmf rejects one record as unexpectedly short.
    QStringLiteral("wmf/good/libuemf_test_libuemf_ref.wmf"),
};

QString CorpusDir() {
    return testenv::PictureCorpusDir();
}

// The error box's text for each format folder.
// A failure is the format's own text, or, for a picture whose header claims more than a load may
// hold (a broken file can claim anything), the words for a picture too large to load.
QRegularExpression FormatError(const QString& format) {
    QString own = QStringLiteral("Bitmap image is not valid\\.");
    if (format == QLatin1String("jpeg"))
        own = QStringLiteral("JPEG error #\\d+\\.");
    else if (format == QLatin1String("ico"))
        own = QStringLiteral("Icon image is not valid\\.");
    else if (format == QLatin1String("emf") || format == QLatin1String("wmf"))
        own = QStringLiteral("Metafile is not valid\\.");
    return QRegularExpression(
        QStringLiteral("^(?:%1|The picture is too large or took too long to load\\.)$").arg(own));
}

void LimitChild() {
    const rlimit cpu{20, 21};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
#ifndef TESSAROLL_SANITIZE // AddressSanitizer reserves far more address space; it limits RSS itself
    const rlimit as{2ULL << 30, 2ULL << 30};
    setrlimit(RLIMIT_AS, &as);
#endif
}

} // namespace

class TestPictureCorpus : public QObject {
    Q_OBJECT

  private slots:
    // A skip or a failure here ends the run before any row is made.
    void initTestCase() {
        if (!QDir(CorpusDir()).exists())
            TESSAROLL_CANNOT_CHECK_HERE(qPrintable(
                QStringLiteral("picture corpus not found at %1; set TESSAROLL_PICTURE_CORPUS")
                    .arg(CorpusDir())));
    }

    void corpus_data() {
        QTest::addColumn<QString>("relative");
        const QDir root(CorpusDir());
        QStringList files;
        QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
        files.sort();
        for (const QString& file : files) {
            if (file.count(QLatin1Char('/')) == 2) // format/class/file; skips INDEX and notes
                QTest::newRow(qPrintable(file)) << file;
        }
    }

    void corpus() {
        QFETCH(QString, relative);
        const QStringList parts = relative.split(QLatin1Char('/'));
        const QString format = parts[0], kind = parts[1];

        QProcess process;
        process.setProgram(QStringLiteral(PICTURE_INFO));
        process.setArguments({QDir(CorpusDir()).filePath(relative)});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   QStringLiteral("detect_leaks=0:hard_rss_limit_mb=2048"));
        process.setProcessEnvironment(env);
        process.setChildProcessModifier(LimitChild);
        process.start();
        QVERIFY(process.waitForStarted());
#ifdef TESSAROLL_SANITIZE
        const int timeoutMs = 90000;
#else
        const int timeoutMs = 30000;
#endif
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            QFAIL("hung");
        }
        const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit, qPrintable("crashed\n" + err));

        const bool loaded = process.exitCode() == 0;
        if (loaded) {
            QVERIFY2(QRegularExpression(QStringLiteral("^ok\t[1-9]\\d*x[1-9]\\d*$"))
                         .match(out)
                         .hasMatch(),
                     qPrintable(out));
        } else {
            QVERIFY2(process.exitCode() == 1, qPrintable(out + "\n" + err));
            QVERIFY2(out.startsWith(QLatin1String("error\t")), qPrintable(out));
            const QString message = out.mid(6);
            QVERIFY2(FormatError(format).match(message).hasMatch(), qPrintable(message));
        }
        if (kind == QLatin1String("good") && !kUnsupportedGood.contains(relative))
            QVERIFY2(loaded, qPrintable(out));
    }
};

TESSAROLL_SKIP_AWARE_MAIN(QCoreApplication, TestPictureCorpus)
#include "test_picture_corpus.moc"
