# Refuses the includes that cross a layer: run at build time for each folder by the rules that
# cmake/include_rules.cmake declares.
#   cmake -DFOLDER=<dir> -DLAYER=<name> -DMAY_INCLUDE=<a,b,...> -DWX=ON|OFF -DPROJECT_FOLDERS=<a,b,...>
#         [-DSTAMP=<file>] -P check_includes.cmake
# FOLDER's .h and .cpp files (its subfolders too) may include, by a path from the tree's root, only
# the project folders in MAY_INCLUDE; wxWidgets only when WX is ON; GoogleTest never (test helpers
# live under tests/). Headers of the system and of other libraries are not this check's concern.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" may_include "${MAY_INCLUDE}")
string(REPLACE "," ";" project_folders "${PROJECT_FOLDERS}")
list(JOIN may_include "/ " allowed_text)
set(allowed_text "${allowed_text}/")
if(WX)
  string(APPEND allowed_text " and wxWidgets")
endif()

file(GLOB_RECURSE files "${FOLDER}/*.h" "${FOLDER}/*.cpp")
list(SORT files)
set(refusals "")
foreach(file IN LISTS files)
  file(READ "${file}" text)
  string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[<\"][^>\"\n]+[>\"]" includes "${text}")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*[<\"]([^>\"]+)[>\"]$" "\\1" path "${line}")
    string(REGEX REPLACE "/.*" "" top "${path}")
    set(why "")
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      set(why "climbs out of a folder: name project headers from the tree's root")
    elseif(top STREQUAL "wx" AND NOT WX)
      set(why "is wxWidgets")
    elseif(top MATCHES "^(gtest|gmock)$")
      set(why "is GoogleTest: test helpers live under tests/")
    elseif(NOT path STREQUAL top AND top IN_LIST project_folders AND NOT top IN_LIST may_include)
      set(why "is in ${top}/")
    endif()
    if(why)
      file(RELATIVE_PATH shown "${FOLDER}/.." "${file}")
      string(APPEND refusals "  ${shown}: \"${path}\" ${why}\n")
    endif()
  endforeach()
endforeach()

if(refusals)
  message(FATAL_ERROR
    "An include crosses the layers (docs/ARCHITECTURE.md):\n${refusals}"
    "${LAYER}/ may include only ${allowed_text}.")
endif()
if(STAMP)
  file(WRITE "${STAMP}" "")
endif()
