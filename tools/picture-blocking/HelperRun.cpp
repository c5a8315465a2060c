// The picture helper started as the game starts it, and waited for to its end: for programs that
// have no event loop to keep alive.
#include "HelperRun.h"

#include "HelperPath.h"
#include "ReadOnlyFile.h"

#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace picture::blocking {

namespace {

// The exit status of a child whose exec of the helper failed, as a shell gives it.
constexpr int kExecFailed = 127;

enum class Read { Whole, Broken, OutOfTime };

// Reads the reply until the helper closes it, within the wall clock of the load's budget.
Read ReadReply(int reply, client::ReplyReader& reader, int wallClockMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(wallClockMs);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return Read::OutOfTime;
        }
        pollfd p{reply, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            return Read::OutOfTime;
        }
        if (ready < 0) {
            return Read::Broken;
        }
        const ssize_t n = ::read(reply, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0 ? Read::Whole : Read::Broken;
        }
        if (reader.Feed(buffer.data(), static_cast<std::size_t>(n)) ==
            client::ReplyReader::State::Invalid) {
            return Read::Broken;
        }
    }
}

} // namespace

client::HelperEnd RunHelper(const std::string& helper, const std::vector<std::string>& arguments,
                            int picture, client::LoadBudget budget, client::ReplyReader& reader,
                            rlim_t addressSpace) {
    using Way = client::HelperEnd::Way;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return {Way::NotStarted};
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(helper.c_str()));
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // Nothing of our environment but what the helper needs (HelperLaunch.h).
    std::vector<std::string> environment = client::HelperEnvironment(::getpid());
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The whole reply fits in the pipe, so the helper is not woken once per 64 KiB read.
    ::fcntl(out[0], F_SETPIPE_SZ, 1 << 20);
    const rlimit space{addressSpace, addressSpace};
    // The child only makes system calls before exec, as vfork allows; it spares copying our pages.
    const pid_t pid = ::vfork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        client::SetUpHelperChild(picture, budget.cpuSeconds);
        if (addressSpace != client::kAddressSpace && ::setrlimit(RLIMIT_AS, &space) != 0) {
            ::_exit(client::kSetUpFailed);
        }
        ::execve(helper.c_str(), argv.data(), envp.data());
        ::_exit(kExecFailed);
    }
    ::close(out[1]);
    if (null >= 0) {
        ::close(null);
    }
    if (pid < 0) {
        ::close(out[0]);
        return {Way::NotStarted};
    }
    const Read read = ReadReply(out[0], reader, budget.wallClockMs);
    ::close(out[0]);
    if (read != Read::Whole) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (read == Read::OutOfTime) {
        return {Way::WallClock};
    }
    if (WIFSIGNALED(status)) {
        return {Way::Signalled, WTERMSIG(status)};
    }
    const int code = WEXITSTATUS(status);
    return {code == kExecFailed ? Way::NotStarted : Way::Exited, code};
}

std::variant<client::ReplyPicture, client::LoadFailure>
LoadReply(const std::string& path, protocol::PictureKind kind, const std::string& format,
          const std::vector<protocol::Size>& sizes, client::LoadBudget budget) {
    const tk::ReadOnlyFile file(path.c_str());
    // A folder opens fine on Linux and only fails at the first read; say so now.
    const int error = !file.IsOpen() ? file.Error() : file.Type() == S_IFDIR ? EISDIR : 0;
    if (error != 0) {
        return client::CannotOpen{path, error};
    }
    const std::string helper = client::PictureHelperPath();
    if (helper.empty()) {
        return client::HelperNotStarted{client::ExpectedHelperPath()};
    }
    client::ReplyReader reader(sizes, false);
    const client::HelperEnd end =
        RunHelper(helper, client::HelperArguments(kind, format, false, sizes), file.Descriptor(),
                  budget, reader);
    return client::LoadOutcome(kind, helper, end, reader);
}

} // namespace picture::blocking
