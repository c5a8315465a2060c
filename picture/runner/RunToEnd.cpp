// A picture load waited for with poll().
#include "picture/runner/RunToEnd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include <poll.h>

namespace picture::runner {

void RunToEnd(PictureLoad& load) {
    using namespace std::chrono;
    std::vector<pollfd> watched;
    while (!load.Finished()) {
        // Rounded up, so that the deadline has passed when the wait for it ends.
        const auto left = ceil<milliseconds>(load.Deadline() - PictureLoad::Clock::now()).count();
        if (left <= 0) {
            load.OnDeadline();
            break;
        }
        watched.clear();
        for (const int fd : load.Watched()) {
            watched.push_back({fd, POLLIN, 0});
        }
        const bool reapPoll = load.PollsForEnd();
        const int wait = static_cast<int>(reapPoll ? std::min<long long>(left, kReapPollMs) : left);
        if (::poll(watched.data(), watched.size(), wait) < 0 && errno != EINTR) {
            load.OnDeadline(); // nothing can be waited for any more
            break;
        }
        for (const pollfd& fd : watched) {
            if (fd.revents != 0) {
                load.OnReadable(fd.fd);
            }
        }
        if (reapPoll) {
            load.OnReapPoll();
        }
    }
}

PictureLoad::Outcome LoadToEnd(LoadRequest request) {
    PictureLoad load(std::move(request));
    RunToEnd(load);
    return std::move(load.Result());
}

} // namespace picture::runner
