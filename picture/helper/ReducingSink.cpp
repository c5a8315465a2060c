// Reduces a picture arriving row by row to every rendering a request asks for.
#include "ReducingSink.h"

namespace picture::helper {

Size ReducingSink::Plan(Size picture) {
    own_ = picture;
    targets_ = Targets(request_, picture);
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
        result.renderings.push_back(reducer.Take());
    }
    return result;
}

} // namespace picture::helper
