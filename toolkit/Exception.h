// The one error type of the program: a message for the default error box.
#pragma once

#include <QString>

#include <stdexcept>

namespace tk {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

  private:
    QString message_;
};

} // namespace tk
