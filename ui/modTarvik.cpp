#include "ui/modTarvik.h"

#include <exception>

#include <QApplication>

#include "platform/ErrorReport.h"
#include "ui/frmTarvik.h"

namespace modTarvik {

int Main(QApplication& application, const SeparatorSource& source) {
    try {
        QueryDecimalSeparator(source);
        tarvik::ui::frmTarvik window;
        window.show();
        return application.exec();
    } catch (const std::exception& error) {
        tarvik::platform::ErrorReport::Fatal(error, true);
        return 1;
    }
}

}  // namespace modTarvik
