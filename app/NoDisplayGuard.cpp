// Turns Qt's abort when no platform opens into one line of the game's own and a plain exit.
#include "app/NoDisplayGuard.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace app {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
bool holding = false;
QtMessageHandler previous = nullptr;

// What a user can act on: the variables that choose and find the display.
QString Variable(const char* name) {
    const QString value =
        qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QStringLiteral("unset");
    return QString::fromLatin1(name) + u'=' + value;
}

QString Describe(const QString& platform) {
    if (platform.startsWith(QLatin1String("wayland"))) {
        return QStringLiteral("a Wayland compositor");
    }
    if (platform == QLatin1String("xcb")) {
        return QStringLiteral("an X server");
    }
    return QStringLiteral("the \"%1\" platform").arg(platform);
}

// Built from Qt's own warnings, which name each platform it tried: one it found but could not
// start (no server answered) and one it could not find (its plugin is not installed).
QString NoDisplayLine() {
    static const QRegularExpression tried(
        QStringLiteral("Could not (load|find) the Qt platform plugin \"([^\"]+)\""));
    QStringList unreachable;
    QStringList missing;
    for (const HeldMessage& message : held) {
        const QRegularExpressionMatch match = tried.match(message.text);
        if (!match.hasMatch()) {
            continue;
        }
        QStringList& list = match.captured(1) == QLatin1String("load") ? unreachable : missing;
        const QString what =
            match.captured(1) == QLatin1String("load")
                ? Describe(match.captured(2))
                : QStringLiteral("Qt's platform plugin \"%1\"").arg(match.captured(2));
        if (!list.contains(what)) {
            list.append(what);
        }
    }
    QStringList parts;
    if (!unreachable.isEmpty()) {
        parts.append(QStringLiteral("could not connect to ") +
                     unreachable.join(QLatin1String(" or ")));
    }
    if (!missing.isEmpty()) {
        parts.append(missing.join(QLatin1String(", ")) + QStringLiteral(" is not installed"));
    }
    if (parts.isEmpty()) {
        parts.append(QStringLiteral("no Qt platform plugin could be started"));
    }
    return QStringLiteral("tessaroll: no display: %1 (%2, %3, %4)\n")
        .arg(parts.join(QLatin1String("; ")), Variable("QT_QPA_PLATFORM"),
             Variable("WAYLAND_DISPLAY"), Variable("DISPLAY"));
}

void Replay() {
    for (const HeldMessage& message : held) {
        // A message without a category must stay without one, not gain an empty one.
        const char* category = message.category.isNull() ? nullptr : message.category.constData();
        const QMessageLogContext context(nullptr, 0, nullptr, category);
        previous(message.type, context, message.text);
    }
    held.clear();
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldMutex);
    if (!holding) {
        previous(type, context, text);
        return;
    }
    // Qt's words since Qt 5 when every platform it tried has failed; it aborts once we return.
    if (type == QtFatalMsg &&
        text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        const QByteArray line = NoDisplayLine().toLocal8Bit();
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
        // Nothing of the half-built application may run its destructors.
        _exit(EXIT_FAILURE);
    }
    if (type == QtFatalMsg) {
        // Any other fatal error keeps Qt's own report and abort, after what led to it.
        Replay();
        previous(type, context, text);
        return;
    }
    held.push_back({type, QByteArray(context.category), text});
}

} // namespace

NoDisplayGuard::NoDisplayGuard() {
    const std::lock_guard lock(heldMutex);
    holding = true;
    previous = qInstallMessageHandler(Hold);
}

NoDisplayGuard::~NoDisplayGuard() {
    const std::lock_guard lock(heldMutex);
    qInstallMessageHandler(previous);
    holding = false;
    Replay();
}

} // namespace app
