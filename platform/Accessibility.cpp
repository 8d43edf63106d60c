/*
 * Gives the main window its accessible role through a factory that Qt asks for an object's
 * interface, and sends spoken announcements as accessibility events. The factory finds the window
 * by the meta-object that InstallWindowRole keeps.
 */
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QtGlobal>

namespace tarvik::platform {

namespace {

const QMetaObject* g_windowClass = nullptr;

QAccessibleInterface* WindowInterface(const QString& /*className*/, QObject* object) {
    // The meta-objects must be identical, so a subclass doesn't match; null leaves the object to
    // Qt's other factories.
    if (g_windowClass != nullptr && object->metaObject() == g_windowClass) {
        auto* widget = static_cast<QWidget*>(object);
        if (widget->isWindow()) return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void Accessibility::InstallWindowRole(const QMetaObject& windowClass) {
    // A later call only replaces the class, without installing a second factory.
    if (g_windowClass == nullptr) QAccessible::installFactory(WindowInterface);
    g_windowClass = &windowClass;
}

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
