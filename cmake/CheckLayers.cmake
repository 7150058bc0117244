# Checks the layers of the main program's code by its includes (run by CTest, see tests/CMakeLists.txt):
#   - core/ includes no header of Qt Widgets or Qt Print Support, and nothing of desktop/, render/, cli/
#     or the graph control: the logic never opens a window;
#   - within core/, a folder includes only itself and the folders below it, in the order of LAYERS;
#   - render/ and cli/ include nothing of desktop/.
# Arguments (-D): SOURCE_DIR (the tree to check), WIDGET_HEADER_DIRS (the folders of the Qt Widgets and
# Print Support headers, ";"-separated). Fails with one line per include that breaks a rule.
cmake_minimum_required(VERSION 3.25)

# core/'s folders from the bottom up: each may include the folders before it.
set(LAYERS common project psd stations run startup reports graphs wizard)

set(_widget_headers)
foreach(dir IN LISTS WIDGET_HEADER_DIRS)
  file(GLOB _names RELATIVE ${dir} ${dir}/*)
  list(APPEND _widget_headers ${_names})
endforeach()
if(NOT _widget_headers)
  message(FATAL_ERROR "no Qt Widgets headers found in '${WIDGET_HEADER_DIRS}'")
endif()

set(_faults)
function(_includes file out)
  file(STRINGS ${file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(_result)
  foreach(line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" _inc "${line}")
    list(APPEND _result "${_inc}")
  endforeach()
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _core_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp)
foreach(f IN LISTS _core_files)
  string(REGEX REPLACE "^core/([^/]+)/.*$" "\\1" _folder "${f}")
  list(FIND LAYERS "${_folder}" _rank)
  if(_rank EQUAL -1)
    list(APPEND _faults "${f}: folder core/${_folder} has no place in the layers (cmake/CheckLayers.cmake)")
    continue()
  endif()
  _includes(${SOURCE_DIR}/${f} _incs)
  foreach(inc IN LISTS _incs)
    get_filename_component(_name "${inc}" NAME)
    if(inc MATCHES "^(QtWidgets|QtPrintSupport)/" OR (NOT inc MATCHES "/" AND _name IN_LIST _widget_headers))
      list(APPEND _faults "${f}: includes <${inc}>, a header of Qt Widgets or Qt Print Support")
    elseif(inc MATCHES "^(desktop|render|cli|graphctl)/")
      list(APPEND _faults "${f}: includes \"${inc}\", above core/")
    elseif(inc MATCHES "^core/([^/]+)/")
      list(FIND LAYERS "${CMAKE_MATCH_1}" _their)
      if(_their GREATER _rank)
        list(APPEND _faults "${f}: includes \"${inc}\", a folder above core/${_folder}")
      endif()
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE _upper_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/render/*.h ${SOURCE_DIR}/render/*.cpp
     ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp)
foreach(f IN LISTS _upper_files)
  _includes(${SOURCE_DIR}/${f} _incs)
  foreach(inc IN LISTS _incs)
    if(inc MATCHES "^desktop/")
      list(APPEND _faults "${f}: includes \"${inc}\", a window of the desktop program")
    endif()
  endforeach()
endforeach()

if(_faults)
  foreach(fault IN LISTS _faults)
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH _faults _count)
  message(FATAL_ERROR "${_count} include(s) break the layers")
endif()
list(LENGTH _core_files _count)
message(STATUS "layers: ${_count} files of core/ checked")
