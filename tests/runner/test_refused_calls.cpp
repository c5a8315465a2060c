// A load still ends, and still loads, where the kernel refuses the calls the runner prefers: an
// eventfd to tell that the file is open (refused to a process out of descriptors), a pidfd to
// tell that the helper ended (refused by kernels before 5.3 and by some containers' seccomp
// policies). The program refuses them to itself, the helpers it starts included, before Qt
// starts: REFUSE names the calls, "eventfd" or "pidfd". Both ways of waiting are tried: the
// game's picture job and picture-info's poll().
#include "picture/client/Extensions.h"
#include "picture/client/PictureJob.h"
#include "picture/runner/LoadFailure.h"
#include "picture/runner/RunToEnd.h"
#include "tests/common/ScopedEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include <seccomp.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const QString kScene = QStringLiteral(TESSAROLL_SOURCE_DIR "/images/scene.jpg");
const std::vector<QSize> kSizes = {{40, 30}, {16, 10}};
// Short, so that a load that waits for an end it cannot see fails here in seconds.
constexpr picture::runner::LoadBudget kBudget{2, 3000};

struct Refusal {
    const char* name;
    std::vector<int> calls;
    int error;
    long (*call)(); // one of the calls, made as the runner makes it
};

// Out of descriptors for the eventfd; no such call for the pidfd, as on an older kernel.
const Refusal kRefusals[] = {
    {"eventfd",
     {SCMP_SYS(eventfd), SCMP_SYS(eventfd2)},
     EMFILE,
     [] { return long{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)}; }},
    {"pidfd",
     {SCMP_SYS(pidfd_open)},
     ENOSYS,
     [] { return ::syscall(SYS_pidfd_open, ::getpid(), 0); }},
};

const Refusal* Refused() {
    const QByteArray name = qgetenv("REFUSE");
    for (const Refusal& refusal : kRefusals) {
        if (name == refusal.name) {
            return &refusal;
        }
    }
    return nullptr;
}

bool Refuse(const Refusal& refusal) {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    bool refused = filter != nullptr && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
    for (const int call : refusal.calls) {
        refused = refused && seccomp_rule_add(filter, SCMP_ACT_ERRNO(refusal.error), call, 0) == 0;
    }
    refused = refused && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return refused;
}

picture::runner::PictureLoad::Outcome LoadByPoll(const QString& path) {
    std::vector<picture::protocol::Size> sizes;
    for (const QSize& size : kSizes) {
        sizes.push_back({size.width(), size.height()});
    }
    return picture::runner::LoadToEnd({QFile::encodeName(path).toStdString(),
                                       *picture::client::KindOf("jpg"), sizes, false, kBudget});
}

} // namespace

class TestRefusedCalls : public QObject {
    Q_OBJECT

  private slots:
    // The refusal is real: the call fails here, with the error given. Without REFUSE the same
    // loads run with nothing refused, to show that they hold in themselves.
    void refusalHolds() {
        const Refusal* refusal = Refused();
        if (refusal == nullptr) {
            QVERIFY2(qEnvironmentVariableIsEmpty("REFUSE"), "REFUSE names no refusal");
            QSKIP("nothing refused");
        }
        errno = 0;
        QCOMPARE(refusal->call(), -1L);
        QCOMPARE(errno, refusal->error);
    }

    void loadsByPoll() {
        const auto outcome = LoadByPoll(kScene);
        const auto* failure = std::get_if<picture::runner::LoadFailure>(&outcome);
        QVERIFY2(failure == nullptr,
                 failure != nullptr ? picture::runner::FailureText(*failure).c_str() : "");
        const auto& picture = std::get<picture::runner::ReplyPicture>(outcome);
        QCOMPARE(picture.renderings.size(), kSizes.size());
    }

    void loadsInTheEventLoop() {
        picture::client::PictureJob job;
        QSignalSpy finished(&job, &picture::client::PictureJob::finished);
        job.Start(kScene, kSizes, false, kBudget);
        QVERIFY(finished.wait(kBudget.wallClockMs + 5000));
        QVERIFY2(job.Picture().has_value(), qPrintable(job.Error()));
        QCOMPARE(job.Picture()->renderings.size(), kSizes.size());
        QCOMPARE(job.Picture()->renderings[0].size(), kSizes[0]);
    }

    // A helper that ends without a reply is seen to end: the player is told the picture is not
    // valid, not that it took too long.
    void helperEndSeen() {
        const testenv::HelperOverride failing(QStringLiteral("/bin/false"));
        const auto outcome = LoadByPoll(kScene);
        const auto* failure = std::get_if<picture::runner::LoadFailure>(&outcome);
        QVERIFY(failure != nullptr);
        QVERIFY2(std::holds_alternative<picture::runner::NotLoaded>(*failure),
                 picture::runner::FailureText(*failure).c_str());

        picture::client::PictureJob job;
        QSignalSpy finished(&job, &picture::client::PictureJob::finished);
        job.Start(kScene, kSizes, false, kBudget);
        QVERIFY(finished.wait(kBudget.wallClockMs + 5000));
        QVERIFY(!job.Picture().has_value());
        QCOMPARE(job.Error().toStdString(), picture::runner::FailureText(*failure));
    }
};

int main(int argc, char** argv) {
    // Before Qt starts a thread or makes a descriptor, so that it lives with the refusal too.
    const Refusal* refusal = Refused();
    if (refusal != nullptr && !Refuse(*refusal)) {
        std::fprintf(stderr, "could not refuse %s: %s\n", refusal->name, std::strerror(errno));
        return 1;
    }
    QCoreApplication app(argc, argv);
    TestRefusedCalls test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_refused_calls.moc"
