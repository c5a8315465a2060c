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

#include "picture/client/HelperLaunch.h"
#include "picture/client/KnownKinds.h"
#include "picture/client/LoadFailure.h"
#include "picture/client/ReplyReader.h"
#include "picture/helper/ExecBeside.h"
#include "tools/picture-blocking/HelperRun.h"
#include "tools/picture-info/Printable.h"
#include "util/FullStop.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <png.h>

namespace {

using picture::client::LoadFailure;
using picture::protocol::Size;

const std::vector<Size> kBoardAndThumbnail = {{400, 300}, {160, 100}};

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
    const std::string format = Lower(SuffixOf(path));
    const auto kind = picture::client::KnownKindOf(format);
    if (!kind) {
        picture::helper::ExecBeside("picture-info-qt", argv);
        return 2;
    }
    const auto outcome = picture::blocking::LoadReply(
        path, kind->kind, kind->format, kBoardAndThumbnail,
        asLoadImage ? picture::client::kAttended : picture::client::kUnattended);
    if (const auto* failure = std::get_if<LoadFailure>(&outcome)) {
        std::printf("error\t%s\n", picture::info::Printable(
                                       util::WithFullStop(picture::client::FailureText(*failure)))
                                       .c_str());
        return 1;
    }
    const auto& picture = std::get<picture::client::ReplyPicture>(outcome);
    if (out != nullptr && !WriteBoard(out, picture.renderings.front())) {
        std::fprintf(stderr, "cannot write %s\n", picture::info::Printable(out).c_str());
        return 2;
    }
    std::printf("ok\t%dx%d\n", picture.own.width, picture.own.height);
    return 0;
}
