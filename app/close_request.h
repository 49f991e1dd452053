#pragma once
// Closing the main window, as the user would, when the system asks the program to end.
class wxApp;

// Installs what turns a termination request into a close of app's top window.
void CloseMainWindowOnTermination(wxApp& app);
