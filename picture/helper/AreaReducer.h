// Resizes a picture that arrives row by row to one target size by area averaging.
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace picture::helper {

// Each target pixel is the exact average of the source area it covers, so a photo reduced to the
// board does not shimmer. Only one accumulator row is held, never the whole source picture.
class AreaReducer {
  public:
    // Throws std::bad_alloc when the target image cannot be allocated.
    AreaReducer(QSize source, QSize target);

    // Rows of source.width() * 3 bytes of RGB, top to bottom.
    void AddRow(const std::uint8_t* rgb);
    // The result, opaque, in Format_ARGB32_Premultiplied; rows never added stay black.
    QImage Take();

  private:
    void FinishRow();
    QSize source_;
    QSize target_;
    QImage image_;
    void FoldPlainRows();

    std::vector<std::uint32_t> accumulator_; // weighted sums of source rows, source.width() * 3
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
