// Converts pixels described by an embedded colour profile to sRGB, through lcms2.
#include "picture/helper/ColourProfile.h"

#include "picture/helper/Premultiply.h"
#include "picture/helper/SrgbProfile.h"

#include <algorithm>
#include <ctime>

#include <lcms2.h>

namespace picture::helper {

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// Profiles that describe a device's colours; a device link or an abstract profile has no place
// in a picture file.
bool DescribesDevice(cmsHPROFILE profile) {
    const cmsProfileClassSignature kind = cmsGetDeviceClass(profile);
    return kind == cmsSigInputClass || kind == cmsSigDisplayClass || kind == cmsSigOutputClass ||
           kind == cmsSigColorSpaceClass;
}

// Straight alpha from premultiplied, in place; see-through pixels carry too little colour to
// convert exactly, which no eye sees through their transparency.
void Unpremultiply(std::uint8_t* pixels, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i, pixels += 4) {
        const unsigned a = pixels[3];
        if (a != 255 && a != 0) {
            for (int c = 0; c < 3; ++c) {
                pixels[c] =
                    static_cast<std::uint8_t>(std::min(255U, (pixels[c] * 255 + a / 2) / a));
            }
        }
    }
}

} // namespace

void PrepareColourProfiles() {
    tzset();
}

std::unique_ptr<ColourTransform> ColourTransform::ToSrgb(const std::vector<std::uint8_t>& profile,
                                                         ProfiledPixels pixels) {
    if (profile.empty() || profile.size() > kMaxProfileBytes) {
        return nullptr;
    }
    const Profile in(
        cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    const bool rgb = pixels == ProfiledPixels::Bgra;
    if (!in || !DescribesDevice(in.get()) ||
        cmsGetColorSpace(in.get()) != (rgb ? cmsSigRgbData : cmsSigCmykData)) {
        return nullptr;
    }
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb || (rgb && DescribesSrgb(in.get(), srgb.get()))) {
        return nullptr;
    }
    // lcms2 2.14's premultiplied 8-bit formats get colours wrong at partial alpha: premultiplied
    // pixels are made straight around the transform instead.
    const cmsUInt32Number from = pixels == ProfiledPixels::Bgra           ? TYPE_BGRA_8
                                 : pixels == ProfiledPixels::InvertedCmyk ? TYPE_CMYK_8_REV
                                                                          : TYPE_CMYK_8;
    const cmsUInt32Number to = rgb ? TYPE_BGRA_8 : TYPE_RGB_8;
    // Perceptual, as Firefox renders by default: a print profile's own mapping of its gamut to the
    // screen. Matrix profiles (Display P3, Adobe RGB) have no perceptual table; lcms2 then maps
    // colorimetrically, clipping what sRGB cannot show, as every browser does.
    cmsHTRANSFORM transform = cmsCreateTransform(in.get(), from, srgb.get(), to, INTENT_PERCEPTUAL,
                                                 rgb ? cmsFLAGS_COPY_ALPHA : 0);
    if (transform == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ColourTransform> made(new (std::nothrow) ColourTransform(transform, pixels));
    if (!made) {
        cmsDeleteTransform(transform);
    }
    return made;
}

ColourTransform::~ColourTransform() {
    cmsDeleteTransform(transform_);
}

void ColourTransform::Convert(const std::uint8_t* in, std::uint8_t* out, std::size_t width) const {
    if (pixels_ != ProfiledPixels::Bgra) {
        cmsDoTransform(transform_, in, out, static_cast<cmsUInt32Number>(width));
        return;
    }
    if (out != in) {
        std::copy(in, in + width * 4, out);
    }
    Unpremultiply(out, width);
    cmsDoTransform(transform_, out, out, static_cast<cmsUInt32Number>(width));
    Premultiply(out, width);
}

} // namespace picture::helper
