// A core file that includes wxWidgets: the build refuses it.
#include <wx/string.h>

#include <string>

#include "config/config_manager.h"
