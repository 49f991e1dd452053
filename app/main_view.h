#pragma once
// The page view of the main window: the window that shows the splash page at start-up and,
// once there is a document, the configuration page.
class CHtmLayoutWindowEx;
class wxWindow;

CHtmLayoutWindowEx* CreateMainView(wxWindow* parent);
