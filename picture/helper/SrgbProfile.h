// Tells an embedded profile that describes sRGB itself, as cameras and phones tag most photos.
#pragma once

#include <lcms2.h>

namespace picture::helper {

// Whether an RGB profile is sRGB (srgb, lcms2's own) to within what 8-bit values can show: the
// same colorants, and curves that take every 8-bit value to the linear light sRGB's curve gives it
// or nearer to that than to any other value's. Converting from such a profile moves no 8-bit value
// by more than lcms2's own rounding (one step, in a thousandth of the values for the sRGB profiles
// of the test pictures), and building the transform costs as much as converting a large photo's
// renderings (4 ms). A profile with tables (lutAtoB) is never taken for sRGB: lcms2 converts
// through its tables.
bool DescribesSrgb(cmsHPROFILE profile, cmsHPROFILE srgb);

} // namespace picture::helper
