// One call of the picture helper, as every caller makes it: what it is asked, and what the way it
// ended means for the load.
#include "picture/runner/HelperCall.h"

#include "picture/runner/HelperLaunch.h"

#include <cstdint>

namespace picture::runner {

std::vector<std::string> HelperArguments(protocol::PictureKind kind, const std::string& format,
                                         bool fit, const std::vector<protocol::Size>& sizes) {
    std::vector<std::string> arguments = {std::to_string(static_cast<std::uint32_t>(kind)), format,
                                          fit ? protocol::kFit : protocol::kFill};
    for (const protocol::Size& size : sizes) {
        arguments.push_back(std::to_string(size.width));
        arguments.push_back(std::to_string(size.height));
    }
    return arguments;
}

std::variant<ReplyPicture, LoadFailure> LoadOutcome(protocol::PictureKind kind,
                                                    const std::string& helper, HelperEnd end,
                                                    ReplyReader& reader) {
    using State = ReplyReader::State;
    using Way = HelperEnd::Way;
    // Crashed, or answered with something that is not a reply: the kind's own failure text.
    const NotLoaded lost{kind, protocol::Failure::NotValid};
    if (reader.CurrentState() == State::Invalid) {
        return lost;
    }
    if (end.way == Way::WallClock ||
        (end.way == Way::Signalled && EndedAtCpuLimit(end.value, end.cpuSpent))) {
        return OutOfTime{};
    }
    if (end.way == Way::NotStarted) {
        return HelperNotStarted{helper};
    }
    if (end.way != Way::Exited || end.value != 0 || reader.CurrentState() == State::Pending) {
        return lost;
    }
    if (reader.CurrentState() == State::Failed) {
        return NotLoaded{kind, reader.Reason(), reader.Code()};
    }
    return reader.TakePicture();
}

} // namespace picture::runner
