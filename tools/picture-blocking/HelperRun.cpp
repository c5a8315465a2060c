// The picture helper started as the game starts it, and waited for to its end: for programs that
// have no event loop to keep alive.
#include "tools/picture-blocking/HelperRun.h"

#include "picture/client/HelperPath.h"
#include "picture/client/HelperProcess.h"
#include "picture/client/LoadTrace.h"
#include "tools/picture-blocking/OpenWithin.h"
#include "util/ReadOnlyFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include <poll.h>

namespace picture::blocking {

namespace {

// How long a killed helper is waited for before it is given up on: one that sits in the kernel on
// a stalled mount cannot die until the mount answers, and the tool ends without it.
constexpr int kKillGraceMs = 200;

client::HelperEnd Run(client::HelperProcess& process, const std::string& helper,
                      const std::vector<std::string>& arguments, int picture,
                      client::LoadBudget budget, client::ReplyReader& reader, rlim_t addressSpace) {
    using Way = client::HelperEnd::Way;
    using Clock = std::chrono::steady_clock;
    if (!process.Start(helper, arguments, picture, budget.cpuSeconds, addressSpace)) {
        return {Way::NotStarted, process.StartError()};
    }
    // Every wait below ends by this deadline, the reply's and the helper's end alike.
    const auto deadline = Clock::now() + std::chrono::milliseconds(budget.wallClockMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            break;
        }
        pollfd watched[3];
        nfds_t count = 0;
        for (const int fd :
             {process.ReplyDescriptor(), process.EndDescriptor(), process.StderrDescriptor()}) {
            if (fd >= 0) {
                watched[count++] = {fd, POLLIN, 0};
            }
        }
        const bool endSeen = process.EndDescriptor() >= 0;
        if (::poll(watched, count,
                   static_cast<int>(
                       endSeen ? left : std::min<long long>(left, client::kReapPollMs))) < 0 &&
            errno != EINTR) {
            break;
        }
        process.DrainStderr(); // never left to fill its pipe, which would hold the helper up
        if (process.Read(reader) == client::HelperProcess::Reply::Invalid) {
            process.Kill();
            process.WaitEnd(kKillGraceMs);
            return {Way::Signalled, SIGKILL};
        }
        if (const auto end = process.TryReap()) {
            process.Read(reader); // all it wrote is in the pipe by now
            return *end;
        }
    }
    process.Kill();
    process.WaitEnd(kKillGraceMs);
    return {Way::WallClock};
}

} // namespace

client::HelperEnd RunHelper(const std::string& helper, const std::vector<std::string>& arguments,
                            int picture, client::LoadBudget budget, client::ReplyReader& reader,
                            rlim_t addressSpace, client::StderrTail* stderrTail) {
    client::HelperProcess process;
    const client::HelperEnd end =
        Run(process, helper, arguments, picture, budget, reader, addressSpace);
    if (stderrTail != nullptr) {
        process.DrainStderr(); // what it wrote up to its end
        *stderrTail = process.Stderr();
    }
    return end;
}

std::variant<client::ReplyPicture, client::LoadFailure>
LoadReply(const std::string& path, protocol::PictureKind kind, const std::string& format,
          const std::vector<protocol::Size>& sizes, client::LoadBudget budget) {
    // The open's time is the load's as in the game: what is left of it goes to the helper.
    const auto started = std::chrono::steady_clock::now();
    const std::optional<util::ReadOnlyFile> opened = OpenWithin(path, budget.wallClockMs);
    if (!opened) {
        client::WriteTrace(client::TraceText(
            path,
            client::EndDescription({client::HelperEnd::Way::WallClock},
                                   client::ReplyReader::State::Pending, false, {}),
            {}));
        return client::OutOfTime{};
    }
    const util::ReadOnlyFile& file = *opened;
    budget.wallClockMs -= static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - started)
                                               .count());
    // A folder opens fine on Linux and only fails at the first read; say so now.
    const int error = !file.IsOpen() ? file.Error() : file.Type() == S_IFDIR ? EISDIR : 0;
    if (error != 0) {
        return client::CannotOpen{path, error};
    }
    std::string helper = client::PictureHelperPath();
    const bool found = !helper.empty();
    client::ReplyReader reader(sizes, false);
    client::StderrTail tail;
    client::HelperEnd end{client::HelperEnd::Way::NotStarted, 0};
    if (found) {
        end = RunHelper(helper, client::HelperArguments(kind, format, false, sizes),
                        file.Descriptor(), budget, reader, client::kAddressSpace, &tail);
    } else {
        helper = client::ExpectedHelperPath();
    }
    auto outcome = client::LoadOutcome(kind, helper, end, reader);
    if (std::holds_alternative<client::LoadFailure>(outcome)) {
        client::WriteTrace(client::TraceText(
            path, client::EndDescription(end, reader.CurrentState(), found, helper), tail));
    }
    return outcome;
}

} // namespace picture::blocking
