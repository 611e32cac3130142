#pragma once

// The main program's window for tests that load plug-ins, which bind it by name as _GET_MAIN_APPLICATION. Link
// "$<LINK_LIBRARY:WHOLE_ARCHIVE,main_window_support>": the plug-in looks the export up, so nothing in the test
// needs to call it for it to be there.

class QWidget;

namespace test {

QWidget* mainWindow();

}  // namespace test
