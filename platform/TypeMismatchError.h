#pragma once

#include <stdexcept>

#include <QString>

namespace tarvik::platform {

// Raised when a text does not read as a finite number under the user's regional settings.
class TypeMismatchError : public std::runtime_error {
public:
    explicit TypeMismatchError(QString text)
        : std::runtime_error("type mismatch: \"" + text.toStdString() + "\" is no number"), text_(std::move(text)) {}

    // The text that failed to convert, as it was given.
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};

}  // namespace tarvik::platform
