# The layers of the tree, held by the build. velmora_include_rule(FOLDER MAY_INCLUDE ... [WX])
# says which project folders the files of FOLDER may include, and whether wxWidgets; every build
# checks them (cmake/check_includes.cmake) before it compiles anything, and stops at an include
# that crosses a layer. It needs nothing but CMake, so it runs the same in a cross build.
set(VELMORA_PROJECT_FOLDERS
    platform keys config rules page ui dialogs view app tools fuzz bench tests res)
set(VELMORA_CHECK_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)
add_custom_target(include_rules)

function(velmora_include_rule folder)
  cmake_parse_arguments(PARSE_ARGV 1 rule "WX" "" "MAY_INCLUDE")
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
  list(JOIN rule_MAY_INCLUDE "," may_include)
  list(JOIN VELMORA_PROJECT_FOLDERS "," project_folders)
  set(wx OFF)
  if(rule_WX)
    set(wx ON)
  endif()
  set(rule -DLAYER=${folder} -DMAY_INCLUDE=${may_include} -DWX=${wx}
           -DPROJECT_FOLDERS=${project_folders})
  # Kept for the tests that show the build refusing what a rule forbids.
  set_property(GLOBAL PROPERTY VELMORA_INCLUDE_RULE_${folder} "${rule}")
  set(stamp ${CMAKE_BINARY_DIR}/include_rules/${folder}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${dir} ${rule} -DSTAMP=${stamp} -P ${VELMORA_CHECK_INCLUDES}
    DEPENDS ${files} ${VELMORA_CHECK_INCLUDES}
    COMMENT "Checking what ${folder}/ includes"
    VERBATIM)
  add_custom_target(include_rules_${folder} DEPENDS ${stamp})
  add_dependencies(include_rules include_rules_${folder})
endfunction()
