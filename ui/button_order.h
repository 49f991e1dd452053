#pragma once
// The order in which the desktop's own dialogs put the answer that goes ahead and the one that
// cancels, as wxStdDialogButtonSizer lays them out: Cancel, then OK on GTK; OK, then Cancel on
// Windows. Dialogs placed in dialog units take their order from here, so that they read as the
// desktop's other dialogs do.
#include <array>

class wxButton;

// The two buttons from left to right; Tab goes from the first straight to the second.
std::array<wxButton*, 2> InPlatformOrder(wxButton* affirmative, wxButton* cancel);
