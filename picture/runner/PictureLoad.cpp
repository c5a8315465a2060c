// One picture load as Load Image makes it, whoever waits for it.
#include "picture/runner/PictureLoad.h"

#include "picture/runner/HelperPath.h"
#include "picture/runner/LoadTrace.h"

#include <cerrno>
#include <csignal>
#include <utility>

#include <sys/stat.h>

namespace picture::runner {

PictureLoad::PictureLoad(LoadRequest request)
    : request_(std::move(request)),
      deadline_(Clock::now() + std::chrono::milliseconds(request_.budget.wallClockMs)),
      opening_(request_.path), reader_(request_.sizes, request_.fit) {
    if (opening_.ReadyDescriptor() < 0) {
        OnReadable(-1); // opened already, with no descriptor to tell it by
    }
}

PictureLoad::~PictureLoad() {
    process_.Abandon();
}

std::vector<int> PictureLoad::Watched() const {
    if (Finished()) {
        return {};
    }
    if (!opened_) {
        return {opening_.ReadyDescriptor()};
    }
    std::vector<int> watched;
    for (const int fd :
         {process_.ReplyDescriptor(), process_.StderrDescriptor(), process_.EndDescriptor()}) {
        if (fd >= 0) {
            watched.push_back(fd);
        }
    }
    return watched;
}

bool PictureLoad::PollsForEnd() const {
    return !Finished() && opened_ && process_.EndDescriptor() < 0;
}

void PictureLoad::OnReadable(int fd) {
    if (Finished()) {
        return;
    }
    if (!opened_) {
        if (fd == opening_.ReadyDescriptor()) {
            if (std::optional<util::ReadOnlyFile> file = opening_.Take()) {
                opened_ = true;
                Opened(std::move(*file));
            }
        }
        return;
    }
    if (fd < 0) {
        return;
    }
    if (fd == process_.StderrDescriptor()) {
        // Drained as it comes, so that a helper writing without end is never held up by a full
        // pipe.
        process_.DrainStderr();
    } else if (fd == process_.ReplyDescriptor()) {
        Read();
    } else if (fd == process_.EndDescriptor()) {
        Reaped();
    }
}

void PictureLoad::OnReapPoll() {
    if (PollsForEnd()) {
        Reaped();
    }
}

void PictureLoad::OnDeadline() {
    if (!Finished()) {
        End({HelperEnd::Way::WallClock});
    }
}

void PictureLoad::Opened(util::ReadOnlyFile file) {
    // A folder opens fine on Linux and only fails at the first read; say so now.
    const int error = !file.IsOpen() ? file.Error() : file.Type() == S_IFDIR ? EISDIR : 0;
    if (error != 0) {
        Fail(CannotOpen{request_.path, error});
        return;
    }
    helper_ = PictureHelperPath();
    if (helper_.empty()) {
        helper_ = ExpectedHelperPath();
        End({HelperEnd::Way::NotStarted, 0}); // its trace says that no picture can be shown
        return;
    }
    const std::vector<std::string> arguments =
        HelperArguments(request_.kind.kind, request_.kind.format, request_.fit, request_.sizes);
    // The child has its own copy of the descriptor once started; ours closes on return.
    if (!process_.Start(helper_, arguments, file.Descriptor(), request_.budget.cpuSeconds,
                        request_.addressSpace)) {
        End({HelperEnd::Way::NotStarted, process_.StartError()});
        return;
    }
    helperRan_ = true;
}

void PictureLoad::Read() {
    switch (process_.Read(reader_)) {
    case HelperProcess::Reply::Invalid:
        End({HelperEnd::Way::Signalled, SIGKILL}); // it is killed here and now
        return;
    case HelperProcess::Reply::Closed: // its end comes from the process
    case HelperProcess::Reply::Open:
        return;
    }
}

void PictureLoad::Reaped() {
    const std::optional<HelperEnd> end = process_.TryReap();
    if (!end) {
        return;
    }
    // All it wrote is in the pipe by now.
    process_.Read(reader_);
    End(*end);
}

void PictureLoad::End(HelperEnd end) {
    end_ = end;
    Outcome outcome = LoadOutcome(request_.kind.kind, helper_, end, reader_);
    if (std::holds_alternative<LoadFailure>(outcome)) {
        // What it wrote up to its end, or up to now if it still runs.
        process_.DrainStderr();
        WriteTrace(TraceText(request_.path,
                             EndDescription(end, reader_.CurrentState(), helperRan_, helper_),
                             helperRan_ ? process_.Stderr() : StderrTail()));
    }
    process_.Abandon();
    outcome_.emplace(std::move(outcome));
}

void PictureLoad::Fail(LoadFailure failure) {
    process_.Abandon();
    outcome_.emplace(std::move(failure));
}

} // namespace picture::runner
