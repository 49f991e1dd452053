#pragma once
// A dialog that reaches up into the application: the build refuses it.
#include <wx/dialog.h>

#include "app/main_frame.h"
#include "ui/help.h"
