// Renders a Windows metafile with libwmf's GD device into premultiplied BGRA pixels.
#include "picture/helper/WmfToRaster.h"

#include <cstdlib>
#include <new>

#include <libwmf/api.h>
#include <libwmf/font.h>
#include <libwmf/gd.h>

namespace picture::helper {

namespace {

// GD keeps 7 bits of transparency: 0 is opaque, 127 fully transparent.
void StorePixel(int gd, std::uint8_t* out) {
    const unsigned transparency = (static_cast<unsigned>(gd) >> 24) & 0x7f;
    // Scales 0..127 to 0..255 with rounding and inverts it: 0 gives alpha 255, 64 gives 126 and
    // 127 gives 0.
    const unsigned alpha = 255 - (transparency * 255 + 63) / 127;
    const unsigned r = (static_cast<unsigned>(gd) >> 16) & 0xff;
    const unsigned g = (static_cast<unsigned>(gd) >> 8) & 0xff;
    const unsigned b = static_cast<unsigned>(gd) & 0xff;
    // Adding 127 rounds to the nearest value: a blue of 200 at alpha 126 gives 25327 / 255, stored
    // as 99.
    out[0] = static_cast<std::uint8_t>((b * alpha + 127) / 255);
    out[1] = static_cast<std::uint8_t>((g * alpha + 127) / 255);
    out[2] = static_cast<std::uint8_t>((r * alpha + 127) / 255);
    out[3] = static_cast<std::uint8_t>(alpha);
}

// Returns false when libwmf refuses the file or draws nothing, and throws std::bad_alloc when
// memory runs out. own and raster.size are set only on success, though raster.bgra may already
// have been resized.
bool Play(wmfAPI* api, std::string& contents, const std::function<Size(Size own)>& sizeFor,
          Raster& raster, Size& own) {
    // libwmf reads from this buffer while it scans and plays, so contents must stay alive and
    // unchanged until wmf_mem_close.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(contents.data()),
                     static_cast<long>(contents.size())) != wmf_E_None) {
        return false;
    }
    wmfD_Rect bbox;
    // The scan must come before the size query and the drawing, as it finds the bounding box both
    // depend on.
    if (wmf_scan(api, 0, &bbox) != wmf_E_None) {
        return false;
    }
    unsigned int ownWidth = 0, ownHeight = 0;
    // The upper bound also keeps both sides well within an int for the casts below.
    if (wmf_display_size(api, &ownWidth, &ownHeight, 96, 96) != wmf_E_None || ownWidth == 0 ||
        ownHeight == 0 || ownWidth > 1000000 || ownHeight > 1000000) {
        return false;
    }

    const Size size = sizeFor({static_cast<int>(ownWidth), static_cast<int>(ownHeight)});
    const int width = size.width, height = size.height;

    wmf_gd_t* device = WMF_GD_GetData(api);
    device->type = wmf_gd_image;
    device->bbox = bbox;
    device->width = static_cast<unsigned int>(width);
    device->height = static_cast<unsigned int>(height);
    // libwmf does not check the allocation of its canvas: our copy and a canvas of the same size
    // must fit before it draws, or the picture is too large for the helper.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    raster.bgra.resize(count * 4);
    // Allocated only to see whether it fits, and freed at once so that libwmf can have the room.
    void* canvas = std::malloc(count * sizeof(int));
    if (canvas == nullptr) {
        throw std::bad_alloc();
    }
    std::free(canvas);
    if (wmf_play(api, 0, &bbox) != wmf_E_None || device->gd_image == nullptr) {
        return false;
    }
    // The pixels belong to the device's image, so they are copied into raster before the caller
    // destroys the API.
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (pixels == nullptr) {
        return false;
    }

    own = {static_cast<int>(ownWidth), static_cast<int>(ownHeight)};
    raster.size = {width, height};
    for (std::size_t i = 0; i < count; ++i) {
        StorePixel(pixels[i], raster.bgra.data() + i * 4);
    }
    return true;
}

wmfAPI* CreateApi() {
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    wmfAPI* api = nullptr;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed creation can still leave a partly built API behind, which has to be destroyed.
        if (api != nullptr) {
            wmf_api_destroy(api);
        }
        return nullptr;
    }
    return api;
}

// Passed from PrepareWmf to the next WmfToRaster; null when nothing was prepared, preparing failed
// or it has been used.
wmfAPI* prepared = nullptr;

} // namespace

// A failure is not reported here: prepared stays null and WmfToRaster tries CreateApi again.
void PrepareWmf(bool openFonts) {
    prepared = CreateApi();
    if (prepared == nullptr || !openFonts) {
        return;
    }
    // libwmf keeps each face it opened for the rest of the process, by file.
    for (const char* family : {"Times New Roman", "Arial", "Courier New", "Symbol", "Wingdings"}) {
        // Five families in two weights, upright and italic, make 20 lookups.
        for (const unsigned weight : {400U, 700U}) {
            for (const unsigned char italic : {0, 1}) {
                std::string name = family;
                wmfFont font{};
                font.lfWeight = static_cast<U16>(weight);
                font.lfItalic = italic;
                // The font only points at the characters, so name must live until the mapping call
                // returns.
                font.lfFaceName = name.data();
                wmf_ipa_font_map(prepared, &font);
            }
        }
    }
}

bool WmfToRaster(std::string& wmf, const std::function<Size(Size own)>& sizeFor, Raster& raster,
                 Size& own) {
    wmfAPI* api = prepared != nullptr ? prepared : CreateApi();
    // Cleared because this call destroys the API at its end; a second call then creates its own
    // instead of using a dead one.
    prepared = nullptr;
    if (api == nullptr) {
        return false;
    }
    bool ok = false;
    try {
        ok = Play(api, wmf, sizeFor, raster, own);
    } catch (const std::bad_alloc&) {
        // The API is a plain pointer, so it is released by hand before the exception goes on to
        // the caller.
        wmf_mem_close(api);
        wmf_api_destroy(api);
        throw;
    }
    wmf_mem_close(api);
    wmf_api_destroy(api);
    return ok;
}

} // namespace picture::helper
