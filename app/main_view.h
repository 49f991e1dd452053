#pragma once
// The page view of the main window: the window that shows the splash page at start-up and,
// once there is a document, the configuration page.
class CHtmlConfigView;
class wxWindow;

CHtmlConfigView* CreateMainView(wxWindow* parent);
