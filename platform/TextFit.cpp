#include "platform/TextFit.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLabel>

namespace tarvik::platform {

namespace {

// The face shrinks in quarter points, the finest step that the layout's 8.25 point face shows.
constexpr double kSizeStep = 0.25;
constexpr double kSmallestSize = 1.0;

}  // namespace

QFont TextFit::Face(const QFont& design, const QString& text, double room) {
    QFont face = design;
    for (double size = face.pointSizeF();
         QFontMetricsF(face).horizontalAdvance(text) > room && size - kSizeStep >= kSmallestSize;) {
        size -= kSizeStep;
        face.setPointSizeF(size);
    }
    return face;
}

int TextFit::RoomForText(const QLabel& label) {
    return label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin()).width() - 1;
}

void TextFit::FitCaption(QWidget* control) {
    QWidget* container = control->parentWidget();
    if (container == nullptr) return;
    const QFont design = container->font();
    QString text;
    double room = 0;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        text = label->text();
        room = RoomForText(*label);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // What the button draws besides its text (the option's indicator, the button's bevel and
        // padding) takes the same room in any face.
        text = button->text();
        room = button->width() - (button->sizeHint().width() - QFontMetricsF(button->font()).horizontalAdvance(text));
    } else {
        return;
    }
    const QFont face = Face(design, text, room);
    // A caption that fits in the designed face inherits it again, and with it any later change
    // of the container's face.
    control->setFont(face == design ? QFont() : face);
}

}  // namespace tarvik::platform
