/*
 * Writes and reads captions by finding a widget's kind at run time. Both functions test the kinds
 * in the same order, so a caption is read from the property it was written to, and both throw
 * std::logic_error for a widget of no known kind.
 */
#include "platform/Captions.h"

#include <stdexcept>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "platform/TextFit.h"

namespace tarvik::platform {

void SetCaption(QWidget* target, const QString& caption) {
    // Tested first, so a label or button without a parent, itself a window, gets a title and not a
    // text.
    if (target->isWindow()) {
        target->setWindowTitle(caption);
    } else if (auto* frame = qobject_cast<QGroupBox*>(target)) {
        frame->setTitle(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(caption);
        // Fitted after the text is set, as the fit depends on it.
        TextFit::FitCaption(button);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(caption);
        TextFit::FitCaption(label);
    } else {
        throw std::logic_error("control " + target->objectName().toStdString() + " has no caption");
    }
}

QString Caption(const QWidget* target) {
    if (target->isWindow()) return target->windowTitle();
    if (auto* frame = qobject_cast<const QGroupBox*>(target)) return frame->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(target)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(target)) return label->text();
    throw std::logic_error("control " + target->objectName().toStdString() + " has no caption");
}

}  // namespace tarvik::platform
