// Takes the colour profile a reader presents on its way to the next sink, and converts the
// finished renderings to sRGB with it.
#pragma once

#include "Request.h"
#include "RowSink.h"

#include <cstdint>
#include <vector>

namespace picture::helper {

// Converts every rendering of result from profile to sRGB; with no usable profile (ColourProfile.h)
// they stay exactly as they are.
void RenderingsToSrgb(const std::vector<std::uint8_t>& profile, Result& result);

// The conversion is made on the renderings, after the reduction, not on the decoded rows: a photo
// decoded at 1500 x 1000 for a 400 x 300 board has ten times fewer pixels to convert there, and
// converting every row added a quarter to a large JPEG's load. Converting the average of an area
// instead of averaging converted pixels differs by less than the eye sees (bench/pictures/
// colour_load.sh measures it).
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
