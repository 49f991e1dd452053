#pragma once
// Hands an address (a web address or a file URL, with its #anchor) to the desktop's opener
// (xdg-open; the shell's "open" on Windows), as one argument, the way the desktop itself opens
// links. The opener runs on its
// own; when it cannot be started or reports that it failed, the user is told, with the
// address to open by hand.
#include <string>

void OpenWithDesktop(const std::string& url);

// Tells the user that the browser could not be started, with the address to open by hand.
void ReportAddressNotOpened(const std::string& url);
