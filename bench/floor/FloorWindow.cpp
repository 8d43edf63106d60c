// The toolkit's floor for start-up: a bare Qt Widgets window of the calculator's size with the
// same 21 controls, of the same kinds and at the same places, in the toolkit's default face and
// settings, and nothing of the calculator.
//
// Two variants add what the layout asks of faces, and so give the floor for any window of it:
// - FLOOR_ZONE_FACE: the zone area's value alone in a face of its own, "MS Sans Serif" at 8.25
//   point, bold, as the layout is drawn (or the sans-serif face that stands in for it), the
//   default face elsewhere;
// - FLOOR_DESIGNED_FACES: the faces that the calculator shows, Liberation Sans at 8.25 point from
//   the start, and its bold for the zone area's value.

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

enum class Kind { Frame, Option, Label, Box, Button };

struct Control {
    Kind kind;
    int container;  // index of the frame it sits in, -1 for the window
    int left, top, width, height;  // pixels at 96 DPI
    const char* text;
};

// clang-format off
const Control kControls[] = {
    {Kind::Frame,  -1,   8,   8, 309,  69, "Select Language"},
    {Kind::Option,  0, 120,  20, 145,  17, "english"},
    {Kind::Option,  0, 120,  40, 145,  17, "deutsch"},
    {Kind::Frame,  -1,   8,  84, 309, 101, "Ellipsoid Data (Bessel 1841)"},
    {Kind::Label,   3,   8,  20, 173,  17, "semi-major axis  a ="},
    {Kind::Label,   3, 184,  20, 121,  17, "6377397.155"},
    {Kind::Label,   3,   8,  36, 173,  17, "flattening  f ="},
    {Kind::Label,   3, 184,  36, 121,  17, "0.003342773182"},
    {Kind::Label,   3,   8,  60, 173,  17, "semi-minor axis  b ="},
    {Kind::Label,   3, 184,  60, 121,  17, "6356078.9628193"},
    {Kind::Label,   3,   8,  76, 173,  17, "numeric eccentricity  e ="},
    {Kind::Label,   3, 184,  76, 121,  17, "0.0816968312203958"},
    {Kind::Frame,  -1,   8, 192, 309,  77, "Enter desired Latitude (degrees)"},
    {Kind::Label,  12,   8,  20, 173,  17, "geographic latitude  phi ="},
    {Kind::Box,    12, 184,  19, 109,  19, "45.0"},
    {Kind::Button, 12, 184,  44, 109,  21, "calculate"},
    {Kind::Frame,  -1,   8, 276, 309,  69, "Results"},
    {Kind::Label,  16,   8,  20, 173,  17, "geocentric latitude  psi ="},
    {Kind::Label,  16, 184,  20, 121,  17, "Result psi"},
    {Kind::Label,  16,   8,  40, 173,  17, "ellipsoid zone area  z="},
    {Kind::Label,  16, 184,  40, 121,  17, "Result z"},
};
// clang-format on

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
#ifdef FLOOR_DESIGNED_FACES
    QFont face(QStringLiteral("Liberation Sans"));
    face.setStyleHint(QFont::SansSerif);
    face.setPointSizeF(8.25);
    QApplication::setFont(face);
#endif
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(327, 353);
    QWidget* made[std::size(kControls)] = {};
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const Control& control = kControls[i];
        QWidget* parent = control.container < 0 ? &window : made[control.container];
        const QString text = QString::fromUtf8(control.text);
        switch (control.kind) {
            case Kind::Frame: made[i] = new QGroupBox(text, parent); break;
            case Kind::Option: made[i] = new QRadioButton(text, parent); break;
            case Kind::Label: made[i] = new QLabel(text, parent); break;
            case Kind::Box: made[i] = new QLineEdit(text, parent); break;
            case Kind::Button: made[i] = new QPushButton(text, parent); break;
        }
        made[i]->setGeometry(control.left, control.top, control.width, control.height);
    }
#if defined(FLOOR_DESIGNED_FACES) || defined(FLOOR_ZONE_FACE)
    QWidget* zoneValue = made[std::size(kControls) - 1];  // the last row
    QFont bold = zoneValue->font();
#ifdef FLOOR_ZONE_FACE
    bold.setFamily(QStringLiteral("MS Sans Serif"));
    bold.setStyleHint(QFont::SansSerif);
    bold.setPointSizeF(8.25);
#endif
    bold.setBold(true);
    zoneValue->setFont(bold);
#endif
    static_cast<QRadioButton*>(made[1])->setChecked(true);
    window.show();
    return application.exec();
}
