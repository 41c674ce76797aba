// tests/export_dialogs/waiting_download_child.h: a program that quits with a picture download
// waiting, as the application does when the author quits while a studio's pictures are still on
// their way: it asks for one picture, waits for a line on its standard input, closes the studio's
// pictures and its application, and fails when a network thread is still running after them.
#pragma once

namespace brevadine::app::testing {

inline constexpr const char *kWaitingDownloadChildFlag = "--waiting-download-child";

// Run from main() in place of the tests, before any application is made: it makes its own.
// Arguments after the flag: the picture's address. Prints "asked" once the download has started.
int runWaitingDownloadChild(int argc, char **argv);

} // namespace brevadine::app::testing
