// picture-info: loads a picture exactly as Load Image does and prints "ok<TAB>WxH" or the error
// text.
//
//   picture-info [--as-load-image] FILE [OUT.png]
// OUT.png receives the board's 400 x 300 rendering, over the window's silver where it is
// see-through. The load has the budget of a load nobody waits for, such as the open dialog's
// preview; --as-load-image gives it Load Image's, where the player can cancel.
//
// It runs the same picture helper under the same limits, and checks its reply and words its
// failures with the game's own code, but links no Qt: checking a picture costs little more than
// the helper's work. Extensions that only Qt's list of readers can place are handed to
// picture-info-qt, which this program becomes.

#include "FullStop.h"
#include "HelperLaunch.h"
#include "HelperPath.h"
#include "KnownKinds.h"
#include "LoadFailure.h"
#include "ReadOnlyFile.h"
#include "ReplyReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using picture::client::LoadFailure;
using picture::protocol::Failure;
using picture::protocol::Size;

const std::vector<Size> kBoardAndThumbnail = {{400, 300}, {160, 100}};

// The exit status of a child whose exec of the helper failed, as a shell gives it.
constexpr int kExecFailed = 127;

// What QFileInfo calls the suffix: after the last dot of the file's own name.
std::string SuffixOf(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Replaces this process with picture-info-qt beside it; returns only when that fails.
void RunQtVersion(char** argv) {
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    if (n > 0 && static_cast<std::size_t>(n) < self.size()) {
        self.resize(static_cast<std::size_t>(n));
        const std::string qt = self.substr(0, self.rfind('/') + 1) + "picture-info-qt";
        ::execv(qt.c_str(), argv);
    }
    std::fprintf(stderr, "picture-info: cannot run picture-info-qt: %s\n", std::strerror(errno));
}

// Starts the helper on the open picture, with the game's limits; its reply comes on *reply.
pid_t StartHelper(const std::string& helper, const std::vector<std::string>& arguments, int picture,
                  rlim_t cpuSeconds, int* reply) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return -1;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(helper.c_str()));
    for (const std::string& a : arguments) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // Nothing of our environment but what the helper needs (HelperLaunch.h).
    std::vector<std::string> environment = picture::client::HelperEnvironment(::getpid());
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The whole reply fits in the pipe, so the helper is not woken once per 64 KiB read.
    ::fcntl(out[0], F_SETPIPE_SZ, 1 << 20);
    // The child only makes system calls before exec, as vfork allows; it spares copying our pages.
    const pid_t pid = ::vfork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        picture::client::SetUpHelperChild(picture, cpuSeconds);
        ::execve(helper.c_str(), argv.data(), envp.data());
        ::_exit(kExecFailed);
    }
    ::close(out[1]);
    if (null >= 0) {
        ::close(null);
    }
    if (pid < 0) {
        ::close(out[0]);
        return -1;
    }
    *reply = out[0];
    return pid;
}

enum class ReadOutcome { Whole, Invalid, OutOfTime };

// Reads the reply until the helper closes it, within the wall clock of the load's budget.
ReadOutcome ReadReply(int reply, picture::client::ReplyReader& reader, int wallClockMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(wallClockMs);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return ReadOutcome::OutOfTime;
        }
        pollfd p{reply, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            return ReadOutcome::OutOfTime;
        }
        if (ready < 0) {
            return ReadOutcome::Invalid;
        }
        const ssize_t n = ::read(reply, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0 ? ReadOutcome::Whole : ReadOutcome::Invalid;
        }
        if (reader.Feed(buffer.data(), static_cast<std::size_t>(n)) ==
            picture::client::ReplyReader::State::Invalid) {
            return ReadOutcome::Invalid;
        }
    }
}

// The board's rendering over the window's silver, as a PNG file.
bool WriteBoard(const std::string& path, const picture::client::ReplyRendering& board) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         std::fclose);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<std::size_t>(board.size.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(board.size.width),
                 static_cast<png_uint_32>(board.size.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    constexpr unsigned kSilver = 192;
    for (int y = 0; y < board.size.height; ++y) {
        const std::uint8_t* bgra =
            board.bgra.get() + static_cast<std::size_t>(y) * board.size.width * 4;
        for (int x = 0; x < board.size.width; ++x, bgra += 4) {
            const unsigned behind = kSilver * (255U - bgra[3]);
            for (int c = 0; c < 3; ++c) { // premultiplied: the silver shows by what is left
                row[static_cast<std::size_t>(x) * 3 + c] =
                    static_cast<png_byte>(bgra[2 - c] + (behind + 127) / 255);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

// Loads path as the game does: the picture, or why not. Without keepPixels the reply is checked
// all the same, but the renderings are not kept.
std::variant<picture::client::ReplyPicture, LoadFailure>
Load(const std::string& path, const std::string& suffix, picture::protocol::PictureKind kind,
     picture::client::LoadBudget budget, bool keepPixels) {
    const tk::ReadOnlyFile file(path.c_str());
    // A folder opens fine on Linux and only fails at the first read; say so now.
    const int error = !file.IsOpen() ? file.Error() : file.Type() == S_IFDIR ? EISDIR : 0;
    if (error != 0) {
        return picture::client::CannotOpen{path, error};
    }
    const picture::client::NotLoaded lost{kind, Failure::NotValid};
    const std::string helper = picture::client::PictureHelperPath();
    if (helper.empty()) {
        return picture::client::HelperNotStarted{picture::client::ExpectedHelperPath()};
    }
    std::vector<std::string> arguments = {std::to_string(static_cast<std::uint32_t>(kind)),
                                          Lower(suffix), picture::protocol::kFill};
    for (const Size& size : kBoardAndThumbnail) {
        arguments.push_back(std::to_string(size.width));
        arguments.push_back(std::to_string(size.height));
    }
    int reply = -1;
    const pid_t pid = StartHelper(helper, arguments, file.Descriptor(), budget.cpuSeconds, &reply);
    if (pid < 0) {
        return picture::client::HelperNotStarted{helper};
    }
    picture::client::ReplyReader reader(kBoardAndThumbnail, false, keepPixels);
    const ReadOutcome read = ReadReply(reply, reader, budget.wallClockMs);
    ::close(reply);
    if (read != ReadOutcome::Whole) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (read == ReadOutcome::OutOfTime ||
        (WIFSIGNALED(status) && picture::client::EndedAtCpuLimit(WTERMSIG(status)))) {
        return picture::client::OutOfTime{};
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExecFailed) {
        return picture::client::HelperNotStarted{helper};
    }
    using State = picture::client::ReplyReader::State;
    if (read != ReadOutcome::Whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        reader.CurrentState() == State::Pending) {
        return lost;
    }
    if (reader.CurrentState() == State::Failed) {
        return picture::client::NotLoaded{kind, reader.Reason(), reader.Code()};
    }
    return reader.TakePicture();
}

} // namespace

int main(int argc, char** argv) {
    const bool asLoadImage = argc > 1 && std::strcmp(argv[1], "--as-load-image") == 0;
    const int first = asLoadImage ? 2 : 1;
    if (argc - first < 1 || argc - first > 2) {
        std::fputs("usage: picture-info [--as-load-image] FILE [OUT.png]\n", stderr);
        return 2;
    }
    const std::string path = argv[first];
    const char* out = argc - first == 2 ? argv[first + 1] : nullptr;
    const std::string suffix = SuffixOf(path);
    const auto kind = picture::client::KnownKindOf(Lower(suffix));
    if (!kind) {
        RunQtVersion(argv);
        return 2;
    }
    const auto outcome = Load(
        path, suffix, *kind,
        asLoadImage ? picture::client::kAttended : picture::client::kUnattended, out != nullptr);
    if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
        std::printf("error\t%s\n",
                    tk::WithFullStop(picture::client::FailureText(*failure)).c_str());
        return 1;
    }
    const auto& picture = std::get<picture::client::ReplyPicture>(outcome);
    if (out != nullptr && !WriteBoard(out, picture.renderings.front())) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 2;
    }
    std::printf("ok\t%dx%d\n", picture.own.width, picture.own.height);
    return 0;
}
