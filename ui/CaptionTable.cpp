#include "ui/CaptionTable.h"

#include <array>

#include "ui/ControlTable.h"

namespace tarvik::ui {

namespace {

// clang-format off
constexpr auto kCaptionRows = std::to_array<CaptionRow>({
    {kWindowName,    -1, {"Ellipsoid Zone Area",              "Ellipsoid Zonenfläche"}},
    {"fraLanguage",  -1, {"Select Language",                  "Sprache auswählen"}},
    {"optLanguage",   0, {"english",                          "englisch"}},
    // Each option is named in the other language in the German set: "englisch", and "german"
    // rather than "deutsch". That is how the captions were adopted.
    {"optLanguage",   1, {"deutsch",                          "german"}},
    {"fraEllipsoid", -1, {"Ellipsoid Data (Bessel 1841)",     "Ellipsoid Daten (Bessel 1841)"}},
    // "grosse" as adopted; the tooltip below writes "große".
    {"zlbA",         -1, {"semi-major axis  a =",             "grosse Halbachse  a ="}},
    {"zlbF",         -1, {"flattening  f =",                  "Abplattung  f ="}},
    {"zlbB",         -1, {"semi-minor axis  b =",             "kleine Halbachse  b ="}},
    {"zlbE",         -1, {"numeric eccentricity  e =",        "numerische Exzentrizität  e ="}},
    {"fraPhi",       -1, {"Enter desired Latitude (degrees)", "Breitengrad eingeben (Grad)"}},
    {"zlbPhi",       -1, {"geographic latitude  phi =",       "geographischer Breitengrad  phi ="}},
    {"fraResult",    -1, {"Results",                          "Ergebnisse"}},
    {"zlbPsi",       -1, {"geocentric latitude  psi =",       "geozentrischer Breitengrad  psi ="}},
    {"zlbZ",         -1, {"ellipsoid zone area  z =",         "Ellipsoid Zonenfläche  z ="}},
});

constexpr auto kUnitTipRows = std::to_array<UnitTip>({
    {"lblA",   {"semi-major axis in metres",           "große Halbachse in Metern"}},
    {"lblF",   {"flattening, without unit",            "Abplattung, ohne Einheit"}},
    {"lblB",   {"semi-minor axis in metres",           "kleine Halbachse in Metern"}},
    {"lblE",   {"numeric eccentricity, without unit",  "numerische Exzentrizität, ohne Einheit"}},
    {"lblPsi", {"geocentric latitude in degrees",      "geozentrischer Breitengrad in Grad"}},
    {"lblZ",   {"zone area in square metres",          "Zonenfläche in Quadratmetern"}},
});
// clang-format on

}  // namespace

const std::span<const CaptionRow> kCaptions = kCaptionRows;
const std::span<const UnitTip> kUnitTips = kUnitTipRows;

const Bilingual kErrorEndedTheProgram = {
    "An unexpected error ended the program.",
    "Ein unerwarteter Fehler hat das Programm beendet.",
};

const Bilingual kNotALatitude = {
    "\u201C%1\u201D is not a number.\n\nPlease enter a latitude in degrees, for example %2.",
    "\u201E%1\u201C ist keine Zahl.\n\nBitte geben Sie einen Breitengrad in Grad ein, zum Beispiel %2.",
};

const Bilingual kCalculationFailed = {
    "The calculation for the latitude \u201C%1\u201D failed:\n%2",
    "Die Berechnung für den Breitengrad \u201E%1\u201C ist fehlgeschlagen:\n%2",
};

}  // namespace tarvik::ui
