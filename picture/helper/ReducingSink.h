// Reduces a picture arriving row by row to every rendering a request asks for.
#pragma once

#include "picture/helper/AreaReducer.h"
#include "picture/helper/Request.h"
#include "picture/helper/RowSink.h"

#include <vector>

namespace picture::helper {

class ReducingSink : public RowSink {
  public:
    explicit ReducingSink(const Request& request) : request_(request) {}

    // The orientation is taken; the renderings are reduced in the stored one and turned at Take.
    void Present(const Presentation& presentation) override;
    // Returns the largest target in the stored orientation, which a decoder scales by.
    Size Plan(Size picture) override;
    void Start(Size decoded, Layout layout) override;
    void Row(const std::uint8_t* row) override;

    // The loaded result, once every row was given.
    Result Take();

  private:
    const Request& request_;
    Orientation orientation_ = Orientation::Upright;
    Size own_;                  // as shown
    std::vector<Size> targets_; // in the stored orientation
    std::vector<AreaReducer> reducers_;
};

} // namespace picture::helper
