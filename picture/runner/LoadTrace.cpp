// What the maintainer is told when a load fails: how the helper ended and the tail of its standard
// error, on the game's standard error.
#include "picture/runner/LoadTrace.h"

#include "picture/runner/HelperLaunch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace picture::runner {

namespace {

constexpr std::string_view kFirst = "tessaroll: picture helper";
constexpr std::string_view kPrefix = "tessaroll:   helper: ";
// Of a tail of many short lines only the last ones: they tell how it ended.
constexpr std::size_t kMostLines = 64;

// bytes with every byte outside printable ASCII, the backslash and, in quoted text, the quote
// written as an escape: nothing the helper or a file name holds reaches a terminal as it is.
std::string Escaped(std::string_view bytes, bool quoted = false) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\r') {
            text += "\\r";
        } else if (byte < 0x20 || byte > 0x7e || (quoted && c == '"')) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

std::string SignalText(int signal, bool cpuSpent) {
    const char* abbreviation = ::sigabbrev_np(signal);
    const std::string name =
        abbreviation != nullptr ? std::string("SIG") + abbreviation : std::string("unknown");
    std::string text = "killed by signal " + std::to_string(signal) + " (" + name;
    if (signal == SIGSYS) {
        text += ": the sandbox refused a system call";
    } else if (EndedAtCpuLimit(signal, cpuSpent)) {
        text += ": it ran out of its CPU time";
    }
    return text + ")";
}

std::string ExitText(int status, ReplyReader::State reply) {
    std::string text = "exited with status " + std::to_string(status);
    // What the helper programs mean by their statuses.
    switch (status) {
    case 0:
        if (reply == ReplyReader::State::Failed) {
            return text + ": its reply says the picture did not load";
        }
        return reply == ReplyReader::State::Pending ? text + " before its reply was whole" : text;
    case 1:
        return text + " (what the helper returns when it could not lock itself down, or not write "
                      "its reply)";
    case 2:
        return text + " (it took its command line for no request)";
    case 127:
        return text + " (it could not run the helper program for this kind)";
    default:
        return text;
    }
}

} // namespace

std::string EndDescription(const HelperEnd& end, ReplyReader::State reply, bool ran,
                           const std::string& helper) {
    std::string text;
    switch (end.way) {
    case HelperEnd::Way::NotStarted:
        if (end.value == 0) {
            return "no helper program found at \"" + Escaped(helper, true) + "\"";
        }
        return "could not run \"" + Escaped(helper, true) + "\": " + std::strerror(end.value);
    case HelperEnd::Way::WallClock:
        if (!ran) {
            return "the picture file did not open within the load's wall clock";
        }
        text = "timed out: still running at the end of the load's wall clock, then killed";
        break;
    case HelperEnd::Way::Signalled:
        // Nobody but its reaper knows how one ended that somebody else reaped.
        text = end.value == 0 ? "ended in a way nobody could tell"
                              : SignalText(end.value, end.cpuSpent);
        break;
    case HelperEnd::Way::Exited:
        text = ExitText(end.value, reply);
        break;
    }
    if (reply == ReplyReader::State::Invalid) {
        return "its reply was not valid; " + text;
    }
    return text;
}

std::string TraceText(const std::string& file, const std::string& ended, const StderrTail& tail) {
    std::string trace =
        std::string(kFirst) + " for \"" + Escaped(file, true) + "\": " + ended + '\n';
    const std::string kept = tail.Text();
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < kept.size();) {
        const std::size_t end = kept.find('\n', start);
        const std::size_t stop = end == std::string::npos ? kept.size() : end;
        lines.emplace_back(kept.data() + start, stop - start);
        start = stop + 1;
    }
    std::uint64_t dropped = tail.Dropped();
    if (lines.size() > kMostLines) {
        const std::size_t skipped = lines.size() - kMostLines;
        for (std::size_t i = 0; i < skipped; ++i) {
            dropped += lines[i].size() + 1;
        }
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(skipped));
    }
    if (dropped > 0) {
        trace += std::string(kPrefix) + "[" + std::to_string(dropped) +
                 " earlier bytes of its standard error not kept]\n";
    }
    for (const std::string_view line : lines) {
        trace += std::string(kPrefix) + Escaped(line) + '\n';
    }
    return trace;
}

void WriteTrace(const std::string& text) {
    // One write where it fits, so that traces of loads at the same time do not interleave.
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return; // nowhere to say it: the load's failure still shows
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

} // namespace picture::runner
