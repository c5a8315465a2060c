// A check made as the unprivileged user nobody, so that what only root may do (read any file)
// is tested even when the tests run as root, as CI runs them.
#pragma once

#include <functional>
#include <string>

namespace testenv {

struct UnprivilegedRun {
    enum class Outcome {
        Checked,    // the check ran unprivileged; report is its failure, empty when it passed
        NoSuchUser, // there is no user nobody to become: report says so
        Broken,     // the child could not drop root for good, died or hung: report says how
    };
    Outcome outcome = Outcome::Broken;
    std::string report;
};

// Runs check in this process when it is not root. As root, runs it in a forked child that first
// becomes nobody for good (no supplementary groups, every user and group id nobody's, no
// capability left, root not to be regained) and is killed after timeoutMs. check returns its
// failure, empty when it passed; in the child it must not rely on the parent's other threads or
// its event loop's state beyond what a fresh loop sets up.
UnprivilegedRun RunUnprivileged(const std::function<std::string()>& check, int timeoutMs = 20000);

} // namespace testenv
