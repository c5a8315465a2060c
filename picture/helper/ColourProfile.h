// Converts pixels described by an embedded colour profile to sRGB, through lcms2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace picture::helper {

// Real profiles, print profiles with large tables included, stay well under this; a larger one is
// ignored rather than parsed.
constexpr std::size_t kMaxProfileBytes = 4 * 1024 * 1024;

// lcms2 dates every profile it opens or makes, and glibc reads the time zone file the first time
// a date is asked for. Call before the lock-down, after which no file may be opened.
void PrepareColourProfiles();

// The pixels a profile is to describe, as the decoder holds them.
enum class ProfiledPixels {
    Bgra,         // premultiplied B, G, R, A: the renderings' own layout; converted to the same
    Cmyk,         // C, M, Y, K, 255 the most ink; converted to R, G, B
    InvertedCmyk, // C, M, Y, K, 0 the most ink, as Adobe's programs write JPEG; to R, G, B
};

class ColourTransform {
  public:
    // The transform from profile to sRGB, or null when there is none to make: no profile, one
    // larger than kMaxProfileBytes, one lcms2 refuses, or one of another colour space than the
    // pixels (a grey or CMYK profile on RGB pixels). A picture with such a profile shows as if it
    // had none.
    static std::unique_ptr<ColourTransform> ToSrgb(const std::vector<std::uint8_t>& profile,
                                                   ProfiledPixels pixels);
    ~ColourTransform();
    ColourTransform(const ColourTransform&) = delete;
    ColourTransform& operator=(const ColourTransform&) = delete;

    // Converts width pixels from in to out; Bgra may be converted in place.
    void Convert(const std::uint8_t* in, std::uint8_t* out, std::size_t width) const;

  private:
    ColourTransform(void* transform, ProfiledPixels pixels)
        : transform_(transform), pixels_(pixels) {}

    void* transform_; // cmsHTRANSFORM, kept out of this header
    ProfiledPixels pixels_;
};

} // namespace picture::helper
