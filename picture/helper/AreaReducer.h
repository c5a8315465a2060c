// Resizes a picture that arrives row by row to one target size by area averaging.
#pragma once

#include "picture/helper/Raster.h"
#include "picture/helper/RowSink.h"

#include <cstdint>
#include <vector>

namespace picture::helper {

// Each target pixel is the exact average of the source area it covers, so a photo reduced to the
// board does not shimmer. Only one accumulator row is held, never the whole source picture.
// Premultiplied pixels average to the right premultiplied result, so see-through pictures need
// nothing more.
class AreaReducer {
  public:
    // Throws std::bad_alloc when the target cannot be held.
    AreaReducer(Size source, Size target, Layout layout);

    // Rows of source.width pixels in the layout given, top to bottom.
    void AddRow(const std::uint8_t* row);
    // The result; rows never added stay black (opaque layouts) or clear.
    Raster Take();

  private:
    void FinishRow();
    template <int Channels> void FinishRowOf();
    void FoldPlainRows();

    Size source_;
    Size target_;
    Layout layout_;
    int channels_;
    Raster image_;
    std::vector<std::uint32_t> accumulator_; // weighted sums of source rows, width * channels
    // Source rows that lie wholly inside the current target row all weigh the same, so they are
    // summed unweighted in 16 bits, which is several times faster, and weighed once.
    std::vector<std::uint16_t> plainSum_;
    int plainRows_ = 0;
    // For each target column: the first source column it covers and how many, and the weights.
    std::vector<int> firstColumn_;
    std::vector<int> columnCount_;
    std::vector<std::uint32_t> columnWeights_;
    std::vector<int> weightStart_;
    long long sourceRow_ = 0;
    int targetRow_ = 0;
};

} // namespace picture::helper
