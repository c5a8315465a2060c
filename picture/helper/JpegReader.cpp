// Streams a JPEG file through libjpeg row by row, turning fatal decoder errors into "JPEG error
// #%d".
#include "picture/helper/JpegReader.h"

#include "picture/helper/ColourProfile.h"
#include "picture/helper/DecodeError.h"
#include "picture/helper/ExifOrientation.h"
#include "picture/protocol/HelperReply.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace picture::helper {

static_assert(protocol::kJpegFileRead == JERR_FILE_READ);
static_assert(protocol::kJpegOutOfMemory == JERR_OUT_OF_MEMORY);
static_assert(protocol::kJpegMessageCount == JMSG_LASTMSGCODE);

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. We leave with
// longjmp back into Run(), whose frame, like libjpeg's own, holds nothing that needs destroying.
struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer converts back
    std::jmp_buf jump;
    int code = 0;
    bool pastCaps = false; // refused by our own caps, not by libjpeg
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = err->pub.msg_code;
    std::longjmp(err->jump, 1);
}

// Warnings (a file cut inside its data, stray bytes) are not errors: the picture still shows.
void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

void MonitorProgress(j_common_ptr cinfo) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    const long long pixels =
        static_cast<long long>(dinfo->image_width) * static_cast<long long>(dinfo->image_height);
    if (dinfo->input_scan_number * pixels > protocol::kScanPixelBudget) {
        // "Invalid progressive parameters": a progression no encoder writes.
        cinfo->err->msg_code = JERR_BAD_PROGRESSION;
        cinfo->err->error_exit(cinfo);
    }
}

struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    jpeg_progress_mgr progress{};
    Presentation presentation; // here, not in Run, which a longjmp may leave
    bool created = false;
    std::unique_ptr<ColourTransform> cmykToSrgb; // a CMYK picture's own profile, when usable

    ~Decoder() {
        if (created) {
            jpeg_destroy_decompress(&cinfo);
        }
    }
};

// Adobe writes CMYK inverted; libjpeg hands the samples over as stored.
void CmykToRgb(const JSAMPLE* cmyk, JSAMPLE* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[0] = static_cast<JSAMPLE>((c * k + 127) / 255);
        rgb[1] = static_cast<JSAMPLE>((m * k + 127) / 255);
        rgb[2] = static_cast<JSAMPLE>((y * k + 127) / 255);
    }
}

// The orientation in the first APP1 marker that is EXIF ("Exif" and two zeros, the literal's end
// being the second); XMP is APP1 too.
Orientation OrientationOf(j_decompress_ptr cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 &&
            std::memcmp(m->data, "Exif\0", 6) == 0) {
            return ExifOrientation(m->data, m->data_length);
        }
    }
    return Orientation::Upright;
}

// The embedded profile, handed to the sink; a CMYK picture's is applied here instead, to the CMYK
// rows, and the sink gets none.
void Present(Decoder& d, bool cmyk, RowSink& sink) {
    JOCTET* icc = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(&d.cinfo, &icc, &length) != 0) {
        if (length <= kMaxProfileBytes) {
            d.presentation.iccProfile.assign(icc, icc + length);
        }
        std::free(icc);
    }
    if (cmyk) {
        d.cmykToSrgb = ColourTransform::ToSrgb(
            d.presentation.iccProfile,
            d.cinfo.saw_Adobe_marker != 0 ? ProfiledPixels::InvertedCmyk : ProfiledPixels::Cmyk);
        d.presentation.iccProfile.clear();
    }
    sink.Present(d.presentation);
}

// Returns false after a fatal libjpeg error, with its number in d.err.code. Keep objects with
// destructors out of this function: a longjmp may leave through it.
bool Run(Decoder& d, std::FILE* file, RowSink& sink) {
    if (setjmp(d.err.jump)) {
        return false;
    }

    j_decompress_ptr cinfo = &d.cinfo;
    jpeg_create_decompress(cinfo);
    d.created = true;
    cinfo->mem->max_memory_to_use = 512L * 1024 * 1024;
    cinfo->progress = &d.progress;
    jpeg_stdio_src(cinfo, file);
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(cinfo, JPEG_APP0 + 2, 0xFFFF); // ICC_PROFILE, in chunks
    jpeg_read_header(cinfo, TRUE);

    // Checked before anything is allocated for the picture, so a tiny file that claims a huge
    // picture fails at once. A file in several scans (progressive) is held whole, as coefficients,
    // until its last scan.
    const long long pixels = static_cast<long long>(cinfo->image_width) * cinfo->image_height;
    if (pixels > (jpeg_has_multiple_scans(cinfo) != 0 ? protocol::kMaxProgressiveJpegPixels
                                                      : protocol::kMaxBaselineJpegPixels)) {
        d.err.pastCaps = true;
        return false;
    }

    d.presentation.orientation = OrientationOf(cinfo);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    Present(d, cmyk, sink);
    const Size largest =
        sink.Plan({static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height)});
    const Size cover{2 * largest.width, 2 * largest.height};
    cinfo->do_fancy_upsampling = TRUE;
    cinfo->dct_method = JDCT_ISLOW;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The inverse DCT at M/8 yields the reduced picture directly, for a fraction of the work.
    cinfo->scale_denom = 8;
    for (unsigned m = 1; m <= 8; ++m) {
        cinfo->scale_num = m;
        jpeg_calc_output_dimensions(cinfo);
        if (static_cast<int>(cinfo->output_width) >= cover.width &&
            static_cast<int>(cinfo->output_height) >= cover.height) {
            break;
        }
    }
    jpeg_start_decompress(cinfo);

    const JDIMENSION width = cinfo->output_width;
    const int batch = cinfo->rec_outbuf_height > 0 ? cinfo->rec_outbuf_height : 1;
    JSAMPARRAY rows = (*cinfo->mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
        width * static_cast<JDIMENSION>(cinfo->output_components), static_cast<JDIMENSION>(batch));
    JSAMPARRAY rgb = cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                        JPOOL_IMAGE, width * 3, 1)
                          : nullptr;
    sink.Start({static_cast<int>(width), static_cast<int>(cinfo->output_height)}, Layout::Rgb);

    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION n = jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(batch));
        if (n == 0) {
            break; // cannot happen with a file source, which pads a short file itself
        }
        for (JDIMENSION i = 0; i < n; ++i) {
            if (d.cmykToSrgb) {
                d.cmykToSrgb->Convert(rows[i], rgb[0], width);
                sink.Row(rgb[0]);
            } else if (cmyk) {
                CmykToRgb(rows[i], rgb[0], width, cinfo->saw_Adobe_marker != 0);
                sink.Row(rgb[0]);
            } else {
                sink.Row(rows[i]);
            }
        }
    }
    // What follows the last row is not needed; jpeg_destroy_decompress drops it.
    return true;
}

} // namespace

void DecodeJpeg(std::FILE* file, RowSink& sink) {
    Decoder d;
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = ErrorExit;
    d.err.pub.emit_message = IgnoreMessage;
    d.err.pub.output_message = IgnoreOutput;
    d.progress.progress_monitor = MonitorProgress;
    if (!Run(d, file, sink)) {
        if (d.err.pastCaps) {
            throw DecodeError{protocol::Failure::TooLarge};
        }
        throw JpegError{d.err.code};
    }
}

} // namespace picture::helper
