#pragma once

#include "locale/DecimalSeparator.h"
#include "locale/SystemLocale.h"

class QApplication;

namespace modTarvik {

// Start-up: reads the user's decimal separator before any window exists, then creates and shows
// the main window and runs the event loop until it is closed. Returns the exit status; when the
// separator cannot be read, no window is shown and the status is 1.
int Main(QApplication& application, const SeparatorSource& source = SystemSeparatorSource);

}  // namespace modTarvik
