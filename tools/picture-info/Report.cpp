// picture-info's command line, and the load with its outcome printed.
#include "tools/picture-info/Report.h"

#include "Unit1/PictureSizes.h"
#include "picture/runner/LoadFailure.h"
#include "picture/runner/ReplyReader.h"
#include "picture/runner/RunToEnd.h"
#include "tools/picture-info/Printable.h"
#include "util/FullStop.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <variant>
#include <vector>

#include <png.h>

namespace picture::info {

namespace {

// The board's rendering over the window's silver, as a PNG file.
bool WriteBoard(const std::string& path, const runner::ReplyRendering& board) {
    // The deleter closes the file on every return below, including the one reached through setjmp.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         std::fclose);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Three bytes a pixel, reused for each line. It is built before setjmp, so a jump back there
    // skips no destructor and the return still frees it.
    std::vector<png_byte> row(static_cast<std::size_t>(board.size.width) * 3);
    // With no error handlers given above, libpng reports a failure by jumping back here, where
    // setjmp then returns nonzero.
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
                // Adding 127 before dividing by 255 rounds to nearest. With alpha 128 and a
                // premultiplied red of 100, behind is 192 * 127 = 24384, which gives 96, so 196 is
                // written. Alpha 255 adds 0. The index 2 - c turns BGR into RGB.
                row[static_cast<std::size_t>(x) * 3 + c] =
                    static_cast<png_byte>(bgra[2 - c] + (behind + 127) / 255);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing here brings out a write error that the deleter's fclose would drop.
    return std::fflush(file.get()) == 0;
}

// Prints to standard output, where "ok" would go, and returns the exit status for a picture not
// loaded. The full stop is decided on the raw text, before escaping.
int Error(const std::string& text) {
    std::printf("error\t%s\n", Printable(util::WithFullStop(text)).c_str());
    return 1;
}

} // namespace

// The option counts only as the first argument. For "--as-load-image a.png b.png", argc is 4 and
// first is 2, which leaves two arguments: the file and the output.
std::optional<Command> ReadCommand(int argc, char** argv, const char* program) {
    const bool asLoadImage = argc > 1 && std::strcmp(argv[1], "--as-load-image") == 0;
    const int first = asLoadImage ? 2 : 1;
    if (argc - first < 1 || argc - first > 2) {
        std::fprintf(stderr, "usage: %s [--as-load-image] FILE [OUT.png]\n", program);
        return std::nullopt;
    }
    return Command{argv[first], argc - first == 2 ? argv[first + 1] : nullptr,
                   asLoadImage ? runner::kAttended : runner::kUnattended};
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
// Cutting the directory off first keeps "a.b/c" from having a suffix; "x.tar.gz" gives "gz".
std::string SuffixOf(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

int Report(const Command& command, const std::optional<runner::FileKind>& kind) {
    if (!kind) {
        return Error(runner::FailureText(runner::UnknownExtension{SuffixOf(command.path)}));
    }
    try {
        // The board stays first: renderings.front() is what gets written to the PNG below.
        const std::vector<protocol::Size> boardAndThumbnail = {
            {unit1::kBoardSize.width, unit1::kBoardSize.height},
            {unit1::kThumbnailSize.width, unit1::kThumbnailSize.height}};
        const auto outcome =
            runner::LoadToEnd({command.path, *kind, boardAndThumbnail, false, command.budget});
        if (const auto* failure = std::get_if<runner::LoadFailure>(&outcome)) {
            return Error(runner::FailureText(*failure));
        }
        const auto& picture = std::get<runner::ReplyPicture>(outcome);
        // Written before "ok" is printed, so a failed write leaves no success line on standard
        // output.
        if (command.out != nullptr && !WriteBoard(command.out, picture.renderings.front())) {
            std::fprintf(stderr, "cannot write %s\n", Printable(command.out).c_str());
            return 2;
        }
        std::printf("ok\t%dx%d\n", picture.own.width, picture.own.height);
        return 0;
    } catch (const std::bad_alloc&) {
        return Error("Out of memory"); // what the game's default error box says for it
    }
}

} // namespace picture::info
