// Modal message boxes.
#pragma once

#include <functional>
#include <string>

// Shows `text` in a modal box with an OK button, centred on the screen and
// captioned with the application's title; returns when the box is closed.
void ShowMessage(const std::string& text);

// Shows an error message the same way (used for exceptions a handler let out).
void ShowErrorMessage(const std::string& text);

// Replaces both boxes, e.g. to record the texts in tests. The sink runs where
// the box would have been shown; an empty function restores the real boxes.
using MessageSink = std::function<void(const std::string& text)>;
void SetMessageSink(MessageSink sink);
