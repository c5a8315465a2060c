// Tells an embedded profile that describes sRGB itself, as cameras and phones tag most photos.
#include "picture/helper/SrgbProfile.h"

#include <algorithm>
#include <cmath>

namespace picture::helper {

namespace {

// Colorants are stored in 16.16 fixed point and differ in the fourth decimal between sRGB profiles
// of different makers; a difference this small moves no 8-bit value by half a step.
constexpr double kColorantTolerance = 0.001;

bool SameColorant(cmsHPROFILE profile, cmsHPROFILE srgb, cmsTagSignature tag) {
    const auto* have = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
    const auto* want = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, tag));
    return have != nullptr && want != nullptr &&
           std::fabs(have->X - want->X) <= kColorantTolerance &&
           std::fabs(have->Y - want->Y) <= kColorantTolerance &&
           std::fabs(have->Z - want->Z) <= kColorantTolerance;
}

// Every 8-bit value's linear light lies nearer to sRGB's for it than to sRGB's for its neighbours.
bool SameCurve(cmsHPROFILE profile, cmsHPROFILE srgb, cmsTagSignature tag) {
    const auto* have = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
    const auto* want = static_cast<const cmsToneCurve*>(cmsReadTag(srgb, tag));
    if (have == nullptr || want == nullptr) {
        return false;
    }
    constexpr int kSteps = 255;
    const auto linear = [want](int step) {
        return cmsEvalToneCurveFloat(want, static_cast<cmsFloat32Number>(step) / kSteps);
    };
    for (int step = 0; step <= kSteps; ++step) {
        const double below = step > 0 ? linear(step) - linear(step - 1) : 1.0;
        const double above = step < kSteps ? linear(step + 1) - linear(step) : 1.0;
        const double tolerance = 0.4 * std::min(below, above);
        const double value =
            cmsEvalToneCurveFloat(have, static_cast<cmsFloat32Number>(step) / kSteps);
        if (!(std::fabs(value - linear(step)) <= tolerance)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool DescribesSrgb(cmsHPROFILE profile, cmsHPROFILE srgb) {
    for (const cmsTagSignature table : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag,
                                        cmsSigDToB0Tag, cmsSigDToB1Tag, cmsSigDToB2Tag}) {
        if (cmsIsTag(profile, table) != 0) {
            return false;
        }
    }
    for (const auto& [colorant, curve] : {std::pair{cmsSigRedColorantTag, cmsSigRedTRCTag},
                                          std::pair{cmsSigGreenColorantTag, cmsSigGreenTRCTag},
                                          std::pair{cmsSigBlueColorantTag, cmsSigBlueTRCTag}}) {
        if (!SameColorant(profile, srgb, colorant) || !SameCurve(profile, srgb, curve)) {
            return false;
        }
    }
    return true;
}

} // namespace picture::helper
