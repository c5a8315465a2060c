// Reduces a picture arriving row by row to every rendering a request asks for.
#include "picture/helper/ReducingSink.h"

#include "picture/helper/Orientation.h"

namespace picture::helper {

void ReducingSink::Present(const Presentation& presentation) {
    orientation_ = presentation.orientation;
}

Size ReducingSink::Plan(Size picture) {
    // Targets are sizes as shown: a preview fits the upright picture, not the stored one.
    own_ = Turned(picture, orientation_);
    targets_ = Targets(request_, own_);
    for (Size& target : targets_) {
        target = Turned(target, orientation_);
    }
    return Largest(targets_);
}

void ReducingSink::Start(Size decoded, Layout layout) {
    reducers_.clear();
    for (const Size& target : targets_) {
        reducers_.emplace_back(decoded, target, layout);
    }
}

void ReducingSink::Row(const std::uint8_t* row) {
    for (AreaReducer& reducer : reducers_) {
        reducer.AddRow(row);
    }
}

Result ReducingSink::Take() {
    Result result;
    result.loaded = true;
    result.own = own_;
    for (AreaReducer& reducer : reducers_) {
        result.renderings.push_back(Upright(reducer.Take(), orientation_));
    }
    return result;
}

} // namespace picture::helper
