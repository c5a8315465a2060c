// Fuzzes the game's reading of the picture helper's reply: any bytes, fed in two pieces.
#include "picture/runner/ReplyReader.h"

#include <cstdint>

// The low bit of byte 0 chooses the fit mode and its sizes, byte 1 places the cut, and the reply
// starts at byte 2.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const bool fit = data[0] & 1;
    // With 10 bytes and data[1] = 20, split is 20 % 9 = 2: pieces of 2 and 6 bytes. Either piece
    // may be empty.
    const std::size_t split = data[1] % (size - 1);
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    const std::size_t length = size - 2;
    picture::runner::ReplyReader reader(
        fit ? std::vector<picture::protocol::Size>{{200, 200}}
            : std::vector<picture::protocol::Size>{{40, 30}, {16, 10}},
        fit);
    reader.Feed(bytes, std::min(split, length));
    if (reader.Feed(bytes + std::min(split, length), length - std::min(split, length)) ==
        picture::runner::ReplyReader::State::Loaded)
        reader.TakePicture();
    return 0;
}
