// A core file that includes wxWidgets: the build refuses it.
#include <string>

#include <wx/string.h>

#include "config/config_manager.h"
