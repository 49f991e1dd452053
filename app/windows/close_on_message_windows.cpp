#include "app/close_request.h"

// Windows asks a program to end by sending its window WM_CLOSE, or WM_QUERYENDSESSION when the
// session ends; wxWidgets turns both into a close of the window, with its save question.
void CloseMainWindowOnTermination(wxApp&) {}
