#pragma once

#include <span>

namespace tarvik::ui {

enum class ControlKind { Frame, OptionButton, Label, TextBox, CommandButton };

// Designed settings beyond position and text, as bit flags.
enum ControlSetting : unsigned {
    kNoSetting = 0,
    kRightAligned = 1u << 0,  // caption labels end just before the value column
    kSelected = 1u << 1,      // the option button that is on at start
    kBoldRed = 1u << 2,       // the zone area: bold, pure red
    kNumberText = 1u << 3,    // a number designed with a comma; shown with the user's separator
    kValueLabel = 1u << 4,    // shows a value: selectable with the mouse, with a unit tooltip
    kTabStop = 1u << 5,       // a value that the Tab key reaches, after the designed stops
};

// One control of the main window as designed. Geometry is in twips relative to the container;
// the container is the window ("frmTarvik") or one of the frames.
struct ControlSpec {
    const char* name;
    int index;  // element of a control array, -1 for a single control
    ControlKind kind;
    const char* container;
    int left;
    int top;
    int width;
    int height;
    int tabIndex;
    const char* text;  // UTF-8
    unsigned settings;
};

inline constexpr const char* kWindowName = "frmTarvik";

// The client area of the window, in twips.
inline constexpr int kClientWidth = 4905;
inline constexpr int kClientHeight = 5295;

// Every control of the main window, containers before what they contain.
extern const std::span<const ControlSpec> kControls;

}  // namespace tarvik::ui
