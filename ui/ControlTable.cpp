#include "ui/ControlTable.h"

#include <array>

namespace tarvik::ui {

using enum ControlKind;

namespace {

// clang-format off
constexpr auto kRows = std::to_array<ControlSpec>({
    // name          index kind           container       left   top  width height tab  text                                 settings
    {"fraLanguage",  -1, Frame,         kWindowName,     120,  120, 4635, 1035,  0, "Select Language",                  kNoSetting},
    {"optLanguage",   0, OptionButton,  "fraLanguage",  1800,  300, 2175,  255,  1, "english",                          kSelected},
    {"optLanguage",   1, OptionButton,  "fraLanguage",  1800,  600, 2175,  255,  2, "deutsch",                          kNoSetting},
    {"fraEllipsoid", -1, Frame,         kWindowName,     120, 1260, 4635, 1515,  3, "Ellipsoid Data (Bessel 1841)",     kNoSetting},
    {"zlbA",         -1, Label,         "fraEllipsoid",  120,  300, 2595,  255,  4, "semi-major axis  a =",             kRightAligned},
    {"lblA",         -1, Label,         "fraEllipsoid", 2760,  300, 1815,  255, 15, "6377397,155",                      kNumberText | kValueLabel},
    {"zlbF",         -1, Label,         "fraEllipsoid",  120,  540, 2595,  255,  5, "flattening  f =",                  kRightAligned},
    {"lblF",         -1, Label,         "fraEllipsoid", 2760,  540, 1815,  255, 16, "0,003342773182",                   kNumberText | kValueLabel},
    {"zlbB",         -1, Label,         "fraEllipsoid",  120,  900, 2595,  255,  6, "semi-minor axis  b =",             kRightAligned},
    {"lblB",         -1, Label,         "fraEllipsoid", 2760,  900, 1815,  255, 17, "Result b",                         kValueLabel},
    {"zlbE",         -1, Label,         "fraEllipsoid",  120, 1140, 2595,  255,  7, "numeric eccentricity  e =",        kRightAligned},
    {"lblE",         -1, Label,         "fraEllipsoid", 2760, 1140, 1815,  255, 18, "Result e",                         kValueLabel},
    {"fraPhi",       -1, Frame,         kWindowName,     120, 2880, 4635, 1155,  8, "Enter desired Latitude (degrees)", kNoSetting},
    {"zlbPhi",       -1, Label,         "fraPhi",        120,  300, 2595,  255,  9, "geographic latitude  phi =",       kRightAligned},
    {"txtPhi",       -1, TextBox,       "fraPhi",       2760,  280, 1635,  285, 10, "45,0",                             kNumberText},
    {"Command1",     -1, CommandButton, "fraPhi",       2760,  660, 1635,  315, 14, "calculate",                        kNoSetting},
    {"fraResult",    -1, Frame,         kWindowName,     120, 4140, 4635, 1035, 11, "Results",                          kNoSetting},
    {"zlbPsi",       -1, Label,         "fraResult",     120,  300, 2595,  255, 12, "geocentric latitude  psi =",       kRightAligned},
    {"lblPsi",       -1, Label,         "fraResult",    2760,  300, 1815,  255, 19, "Result psi",                       kValueLabel | kTabStop},
    // "z=" without a blank is the designed caption; the first language switch writes "z =".
    {"zlbZ",         -1, Label,         "fraResult",     120,  600, 2595,  255, 13, "ellipsoid zone area  z=",          kRightAligned},
    {"lblZ",         -1, Label,         "fraResult",    2760,  600, 1815,  255, 20, "Result z",                         kBoldRed | kValueLabel | kTabStop},
});
// clang-format on

}  // namespace

const std::span<const ControlSpec> kControls = kRows;

}  // namespace tarvik::ui
