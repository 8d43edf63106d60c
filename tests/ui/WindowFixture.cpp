#include "WindowFixture.h"

#include <QMessageBox>

MessageBoxCloser::MessageBoxCloser() {
    // A modal box runs its own event loop, in which this timer goes on firing.
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown_ = true;
            size_ = box->frameGeometry().size();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                otherWindowShown_ = otherWindowShown_ || (widget != box && widget->isVisible());
            }
            text_ = box->text();
            title_ = box->windowTitle();
            box->accept();
        }
    });
    timer_.start();
}
