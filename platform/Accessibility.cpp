#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QtGlobal>

namespace tarvik::platform {

namespace {

QAccessibleInterface* WindowInterface(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Only a window whose class derives from QWidget directly: dialogs, main windows and the
    // toolkit's own windows keep their own interfaces.
    if (widget != nullptr && widget->isWindow() && object->metaObject()->superClass() == &QWidget::staticMetaObject) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void Accessibility::InstallWindowRole() { QAccessible::installFactory(WindowInterface); }

void Accessibility::Announce(QWidget* source, const QString& message) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(source, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(source);
    Q_UNUSED(message);
#endif
}

}  // namespace tarvik::platform
