// Decodes a WebP file through libwebp, reduced as it decodes.
#include "picture/helper/WebpReader.h"

#include "picture/helper/ColourProfile.h"
#include "picture/helper/DecodeError.h"
#include "picture/helper/ExifOrientation.h"
#include "picture/helper/ReadFile.h"
#include "picture/protocol/PictureCaps.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>

namespace picture::helper {

namespace {

// Reads a WebP file into memory, checks its size against a cap that depends on how libwebp will
// decode it, and sends BGRA rows with premultiplied alpha to the sink. DecodeWebp first collects
// the orientation and colour profile through the demuxer and calls Present, then Plan, whose
// answer decides how far a still picture is scaled down. Animations branch off to
// DecodeFirstFrame, which ignores that answer and delivers the full canvas. The file's bytes must
// outlive the demuxer and decoder objects, which point into them.
struct AnimationDelete {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};
struct BufferFree {
    void operator()(WebPDecBuffer* b) const { WebPFreeDecBuffer(b); }
};
struct DemuxDelete {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

// The orientation in the file's EXIF chunk, which only the extended format has.
Orientation OrientationOf(const WebPData& data) {
    const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&data));
    if (!demux || (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) == 0) {
        return Orientation::Upright;
    }
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk) == 0) {
        return Orientation::Upright;
    }
    // The chunk's bytes are reached through the iterator, so they are read before it is released.
    const Orientation orientation = ExifOrientation(chunk.chunk.bytes, chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    return orientation;
}

// The ICCP chunk of an extended file, which the demuxer finds without decoding a pixel.
std::vector<std::uint8_t> ProfileOf(const std::string& file) {
    const WebPData data{reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
    const std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&data));
    WebPChunkIterator chunk;
    // The order of the tests matters: chunk is filled in only when the last call succeeds, so the
    // early return has nothing to release.
    if (!demux || (WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) == 0 ||
        WebPDemuxGetChunk(demux.get(), "ICCP", 1, &chunk) == 0) {
        return {};
    }
    std::vector<std::uint8_t> profile;
    // A profile over the limit is dropped and an empty one returned; the picture still loads.
    if (chunk.chunk.size <= kMaxProfileBytes) {
        profile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    }
    WebPDemuxReleaseChunkIterator(&chunk);
    return profile;
}

void DecodeFirstFrame(const std::string& file, Size own, RowSink& sink) {
    WebPAnimDecoderOptions options;
    if (WebPAnimDecoderOptionsInit(&options) == 0) {
        throw DecodeError{};
    }
    options.color_mode = MODE_bgrA;
    options.use_threads = 0;
    const WebPData data{reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
    const std::unique_ptr<WebPAnimDecoder, AnimationDelete> decoder(
        WebPAnimDecoderNew(&data, &options));
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    // The canvas belongs to the decoder and goes with it, so the rows are delivered before this
    // function returns.
    if (!decoder || WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) == 0) {
        throw DecodeError{};
    }
    sink.Start(own, Layout::Bgra);
    for (int y = 0; y < own.height; ++y) {
        // Canvas rows lie width * 4 bytes apart without padding, so own must be the size of the
        // animation's canvas.
        sink.Row(canvas + static_cast<std::size_t>(y) * static_cast<std::size_t>(own.width) * 4);
    }
}

} // namespace

void DecodeWebp(int fd, RowSink& sink) {
    std::string file;
    if (!ReadFile(fd, file, protocol::kMaxPictureFileBytes + 1)) {
        throw DecodeError{protocol::Failure::CannotRead};
    }
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) {
        throw DecodeError{};
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    // Reads only the header, so the caps below apply before any pixel is decoded.
    if (WebPGetFeatures(bytes, file.size(), &config.input) != VP8_STATUS_OK) {
        throw DecodeError{};
    }
    const Size own{config.input.width, config.input.height};
    // libwebp holds an animation's canvas, and a lossless picture, whole as 32-bit pixels,
    // however it is scaled; only a lossy still picture is decoded a few rows at a time.
    constexpr int kLossless = 2; // WebPBitstreamFeatures::format
    const bool whole = config.input.has_animation != 0 || config.input.format == kLossless;
    // The same size can pass or fail by its kind: 8000 x 6000 is 48 million pixels, fine for a
    // lossy still picture but over the 33,554,432 allowed for a lossless or animated one.
    if (own.width < 1 || own.height < 1 ||
        static_cast<long long>(own.width) * own.height >
            (whole ? protocol::kMaxWholePixels : protocol::kMaxStreamedPixels)) {
        throw DecodeError{protocol::Failure::TooLarge};
    }
    Presentation presentation;
    presentation.orientation = OrientationOf({bytes, file.size()});
    presentation.iccProfile = ProfileOf(file);
    sink.Present(presentation);
    const Size largest = sink.Plan(own);
    if (config.input.has_animation != 0) {
        DecodeFirstFrame(file, own, sink);
        return;
    }
    // Taking the smaller of the two means libwebp never enlarges. With a largest planned size of
    // 800 x 533, a 6000 x 4000 picture is decoded at 1600 x 1066, while one of 1000 x 700 keeps
    // its size.
    const Size decoded{std::min(own.width, 2 * largest.width),
                       std::min(own.height, 2 * largest.height)};
    config.options.use_scaling = decoded == own ? 0 : 1;
    config.options.scaled_width = decoded.width;
    config.options.scaled_height = decoded.height;
    config.output.colorspace = MODE_bgrA;
    // Made before WebPDecode so that the pixels are freed on failure too. It frees only what the
    // buffer holds, as the buffer itself is part of config.
    const std::unique_ptr<WebPDecBuffer, BufferFree> output(&config.output);
    if (WebPDecode(bytes, file.size(), &config) != VP8_STATUS_OK) {
        throw DecodeError{};
    }
    const WebPRGBABuffer& rgba = config.output.u.RGBA;
    sink.Start(decoded, Layout::Bgra);
    for (int y = 0; y < decoded.height; ++y) {
        // Rows are stepped by libwebp's own stride rather than by a width worked out here.
        sink.Row(rgba.rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba.stride));
    }
}

} // namespace picture::helper
