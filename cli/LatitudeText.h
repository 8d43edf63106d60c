#pragma once

#include <string>
#include <string_view>

namespace tarvik::cli {

// Reads one latitude written by a person: decimal degrees ("52.5", "-33.87", "5.25e1"), or
// degrees, minutes and seconds ("52°30'15.5\"N", "52d30'15.5\"", "52:30:15.5", "52 30 15.5 S"),
// with an optional hemisphere letter N or S before or after. Anything that could be read in more
// than one way is refused with a reason, never guessed: minutes or seconds of 60 or more, a sign
// together with a hemisphere letter, a group separator, trailing text.
class LatitudeText {
public:
    // decimalSeparator is the only character that may separate whole and fraction digits, as
    // UTF-8: "." by default, the user's own separator with --locale.
    explicit LatitudeText(std::string decimalSeparator = ".");

    struct Result {
        double degrees = 0.0;
        // Empty when the text was read; otherwise why it is not a latitude.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    Result Read(std::string_view text) const;

private:
    Result ReadSlowly(std::string_view text) const;

    std::string separator_;
    bool fullStop_;
};

}  // namespace tarvik::cli
