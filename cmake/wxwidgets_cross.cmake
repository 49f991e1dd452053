# wxWidgets built for another system: CMake's FindwxWidgets does not read a cross-built
# wx-config, so ask it directly (wxWidgets_CONFIG_EXECUTABLE) for the same variables.
if(NOT wxWidgets_CONFIG_EXECUTABLE)
  message(FATAL_ERROR "wxWidgets_CONFIG_EXECUTABLE: the wx-config of the cross-built wxWidgets")
endif()
execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --cxxflags
                OUTPUT_VARIABLE wx_cxxflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --libs html,core,base
                OUTPUT_VARIABLE wx_libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(wx_cxxflags UNIX_COMMAND "${wx_cxxflags}")
separate_arguments(wxWidgets_LIBRARIES UNIX_COMMAND "${wx_libs}")
set(wxWidgets_INCLUDE_DIRS "")
set(wxWidgets_DEFINITIONS "")
set(wxWidgets_CXX_FLAGS "")
foreach(flag IN LISTS wx_cxxflags)
  if(flag MATCHES "^-I(.*)")
    list(APPEND wxWidgets_INCLUDE_DIRS "${CMAKE_MATCH_1}")
  elseif(flag MATCHES "^-D(.*)")
    list(APPEND wxWidgets_DEFINITIONS "${CMAKE_MATCH_1}")
  else()
    list(APPEND wxWidgets_CXX_FLAGS "${flag}")
  endif()
endforeach()
# windres finds wx/msw/wx.rc and its generated definitions through the same folders.
foreach(dir IN LISTS wxWidgets_INCLUDE_DIRS)
  string(APPEND CMAKE_RC_FLAGS " -I${dir}")
endforeach()
