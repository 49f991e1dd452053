#pragma once
// Closing the main window on a request from outside it: a session ending, or `kill`.
class wxApp;

// Closes the main window the way the user would, so unsaved changes are asked about. Modal
// windows still open (the rule editor, a message box, a file dialog) are cancelled first, and
// the close waits until their loops have ended: a main window closed under a modal dialog
// would destroy the dialog while its loop still runs on the stack.
void RequestMainWindowClose();

// Installs what turns the system's request to end the program into RequestMainWindowClose.
void CloseMainWindowOnTermination(wxApp& app);
