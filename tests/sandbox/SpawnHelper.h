// Starting the picture helper as the game does, with the test in the game's place, and reading
// what it answered: shared by the sandbox tests.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <vector>

#include <linux/filter.h>

#include <sys/resource.h>
#include <sys/types.h>

// Exit statuses of Probe.h.
constexpr int kRefused = 10;
constexpr int kDone = 20;

inline const QString kSamples = QStringLiteral(TESSAROLL_SOURCE_DIR "/images/");

void Write(const QString& path, const QByteArray& bytes);
// A 4 x 4 PNG of one colour.
QByteArray Png(QColor colour);

// How the helper's start is changed, as the kernel or a faulty game would change it.
enum class Kernel {
    AsItIs,
    WithoutLandlock, // the three Landlock calls answer "not implemented", as on an older kernel
    Failing,         // the call named by Spawn's failing answers "not permitted"
};

// A filter that answers error to the calls the case names, compiled before the fork so that the
// child only has to install it (a forked child of a threaded test may not allocate). Filters are
// inherited across exec, so the helper meets these answers. Empty for Kernel::AsItIs.
std::vector<sock_filter> KernelFilter(Kernel kernel, const char* failing);

// One run of a helper as the game starts it, but with the test in the game's place.
struct Spawn {
    QString helper = QStringLiteral(PROBE_HELPER);
    QStringList arguments;
    QString picture;
    QStringList environment; // NAME=VALUE, beside the game's process id
    Kernel kernel = Kernel::AsItIs;
    const char* failing = nullptr; // with Kernel::Failing: a system call's name, or "prctl:N"
    int terminal = -1;             // a terminal given as standard error
    bool extraDescriptor = false;  // a descriptor left open, as a careless game would
    rlim_t addressSpace = 0;       // a limit, or none
};

struct Run {
    int status = -1; // exit status, or -1
    int signal = 0;  // the signal that ended it, or 0
    QByteArray out;
    QByteArray err;
    bool refusedOrKilled() const { return status == kRefused || signal == SIGSYS; }
    QByteArray describe() const {
        return QByteArray("status ") + QByteArray::number(status) + " signal " +
               QByteArray::number(signal) + ": " + err;
    }
};

Run SpawnHelper(const Spawn& spawn);

// A picture that makes the probe helper's simulated compromised decoder try an attempt.
QString ProbePicture(const QTemporaryDir& dir, const QString& extension, const QByteArray& probe);

// Field index of a reply's header.
quint32 Field(const QByteArray& reply, int index);

// The colour at x, y of the only rendering of a whole reply.
QColor PixelOf(const QByteArray& reply, int x, int y);

bool ProcessExists(pid_t pid);

// The helper started by the process parent, found through /proc.
pid_t ChildOf(pid_t parent);
