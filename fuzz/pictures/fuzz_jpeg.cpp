// Fuzzes the JPEG reader: arbitrary bytes through libjpeg, the area-averaging reduction and lcms2's
// reading of an embedded colour profile.
#include "picture/helper/AreaReducer.h"
#include "picture/helper/ColourSink.h"
#include "picture/helper/DecodeError.h"
#include "picture/helper/JpegReader.h"

#include <cstdio>
#include <vector>

namespace {

// Tiny renderings and a small declared size keep each input quick, so that a run tries thousands:
// the reduction's arithmetic is the same at any size, and a picture declared large only costs
// time.
constexpr picture::helper::Size kBoard{40, 30};
constexpr picture::helper::Size kThumbnail{16, 10};
constexpr long long kMaxDeclaredPixels = 1024 * 1024;

struct TooLargeToTry {};

class Sink : public picture::helper::RowSink {
  public:
    picture::helper::Size Plan(picture::helper::Size picture) override {
        if (static_cast<long long>(picture.width) * picture.height > kMaxDeclaredPixels)
            throw TooLargeToTry{};
        return kBoard;
    }
    void Start(picture::helper::Size decoded, picture::helper::Layout layout) override {
        reducers_.emplace_back(decoded, kBoard, layout);
        reducers_.emplace_back(decoded, kThumbnail, layout);
    }
    void Row(const std::uint8_t* row) override {
        for (picture::helper::AreaReducer& r : reducers_)
            r.AddRow(row);
    }
    picture::helper::Result Take() {
        picture::helper::Result result;
        for (picture::helper::AreaReducer& r : reducers_)
            result.renderings.push_back(r.Take());
        return result;
    }

  private:
    std::vector<picture::helper::AreaReducer> reducers_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try {
        Sink sink;
        picture::helper::ColourSink colour(sink);
        picture::helper::DecodeJpeg(f, colour);
        picture::helper::Result result = sink.Take();
        colour.ToSrgb(result);
    } catch (const picture::helper::JpegError&) {
    } catch (const picture::helper::DecodeError&) { // past the caps, from the header
    } catch (const TooLargeToTry&) {
    }
    std::fclose(f);
    return 0;
}
