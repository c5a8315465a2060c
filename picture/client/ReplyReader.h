// Reads the picture helper's reply as it arrives, trusting none of it.
#pragma once

#include "HelperReply.h"
#include "PictureLoader.h"

#include <QByteArray>
#include <QSize>

#include <vector>

namespace picture::client {

class ReplyReader {
  public:
    enum class State { Pending, Loaded, Failed, Invalid };

    // What was asked for: one rendering per size, or with fit one rendering of the picture fitted
    // inside sizes[0]. A reply with any other sizes is invalid, so nothing larger is ever
    // allocated than what was asked for.
    ReplyReader(std::vector<QSize> sizes, bool fit);

    // Takes the next bytes of the reply; the state turns Invalid at the first byte that cannot
    // belong to a valid reply, including any byte after a complete one.
    State Feed(const char* data, qsizetype size);
    State CurrentState() const { return state_; }

    // After Loaded: the picture. After Failed: why, and libjpeg's message number with
    // Failure::Jpeg.
    LoadedPicture TakePicture() { return std::move(picture_); }
    protocol::Failure Reason() const { return failure_; }
    int Code() const { return code_; }

  private:
    bool ParseHeader();
    State Done(State state);

    std::vector<QSize> sizes_;
    bool fit_;
    State state_ = State::Pending;
    QByteArray header_;
    protocol::Failure failure_ = protocol::Failure::NotValid;
    int code_ = 0;
    LoadedPicture picture_;
    std::size_t image_ = 0; // the rendering being filled
    qsizetype offset_ = 0;  // bytes of it already filled
};

} // namespace picture::client
