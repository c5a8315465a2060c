// Modal message boxes, with a seam so that tests can read them and let time pass meanwhile.
#pragma once

#include <QString>

#include <functional>

namespace tk {

struct MessageBoxRequest {
    enum class Kind { Information, Error };
    Kind kind;
    QString caption;
    QString text; // as the program built it; a carriage return starts a new line on screen
};

using MessagePresenter = std::function<void(const MessageBoxRequest&)>;

// Replaces how boxes are shown (tests); returns the previous presenter. An empty one restores
// the real modal box.
MessagePresenter SetMessagePresenter(MessagePresenter presenter);

// The information box that ends a game: caption "Information", one OK button; waits for OK.
void ShowInformation(const QString& text);
// The default error box: caption = application title, stop icon, one OK button.
void ShowErrorBox(const QString& text);

// The error box's text rule: a full stop is added when the last character sorts after '.'.
QString ErrorBoxText(const QString& message);

} // namespace tk
