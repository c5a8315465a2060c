// Takes the colour profile a reader presents on its way to the next sink, and converts the
// finished renderings to sRGB with it.
#pragma once

#include "picture/helper/Request.h"
#include "picture/helper/RowSink.h"

#include <cstdint>
#include <vector>

namespace picture::helper {

// Converts every rendering of result from profile to sRGB; with no usable profile (ColourProfile.h)
// they stay exactly as they are.
void RenderingsToSrgb(const std::vector<std::uint8_t>& profile, Result& result);

// The conversion is made on the renderings, after the reduction, not on the decoded rows: lcms2
// takes 17 ms over the 1500 x 1000 rows a 24-megapixel JPEG is decoded at for a 400 x 300 board,
// a quarter of the load, and 2 ms over the board and its thumbnail. Converting the average of an
// area is not the same sum as averaging converted pixels, but on a colourful picture the two
// boards differ by a PSNR of 50 dB (bench/pictures/colour_load.sh), which no eye tells apart.
class ColourSink : public RowSink {
  public:
    explicit ColourSink(RowSink& next) : next_(next) {}

    void Present(const Presentation& presentation) override;
    Size Plan(Size picture) override { return next_.Plan(picture); }
    void Start(Size decoded, Layout layout) override { next_.Start(decoded, layout); }
    void Row(const std::uint8_t* row) override { next_.Row(row); }

    // result: what the next sink made of the rows.
    void ToSrgb(Result& result) const { RenderingsToSrgb(profile_, result); }

  private:
    RowSink& next_;
    std::vector<std::uint8_t> profile_;
};

} // namespace picture::helper
