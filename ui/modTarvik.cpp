#include "ui/modTarvik.h"

#include <exception>

#include <QApplication>

#include "platform/Accessibility.h"
#include "platform/ErrorReport.h"
#include "ui/frmTarvik.h"

namespace modTarvik {

int Main(QApplication& application, const SeparatorSource& source) {
    try {
        QueryDecimalSeparator(source);
        tarvik::platform::Accessibility::InstallWindowRole(tarvik::ui::frmTarvik::staticMetaObject);
        tarvik::ui::frmTarvik window;
        window.show();
        return application.exec();
    } catch (const std::exception& error) {
        tarvik::platform::ErrorReport::Fatal(error, true);
        return 1;
    }
}

}  // namespace modTarvik
