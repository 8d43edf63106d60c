#pragma once

#include <span>

namespace tarvik::ui {

enum class Language { English, German };

// A text in both languages, UTF-8.
struct Bilingual {
    const char* english;
    const char* german;

    const char* in(Language language) const { return language == Language::German ? german : english; }
};

// One caption write of a language switch: the target control (the window's own name for its
// title; index for an element of a control array, else -1) and its text in both languages.
struct CaptionRow {
    const char* target;
    int index;
    Bilingual text;
};

// The captions that a language switch rewrites, in the order in which they are written.
extern const std::span<const CaptionRow> kCaptions;

// The unit of each value label, shown as its tooltip.
struct UnitTip {
    const char* target;
    Bilingual text;
};
extern const std::span<const UnitTip> kUnitTips;

// The opening sentence of the report of an error that ends the program.
extern const Bilingual kErrorEndedTheProgram;

// Messages: %1 is the text of the latitude box; %2 an example latitude, or the cause of a failure.
extern const Bilingual kNotALatitude;
extern const Bilingual kCalculationFailed;

}  // namespace tarvik::ui
