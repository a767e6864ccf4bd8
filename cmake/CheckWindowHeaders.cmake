# Every header of a window library includes ui/WindowsOnly.h before anything
# else, so that a core target cannot include it in any spelling. The window
# libraries' headers: those of platform/ui and platform/grid, the headers
# beside the other sources of tolvane_platform_ui (UI_SOURCES, comma-separated,
# relative to platform/) and every header of a windows/ folder.
#   cmake -DROOT=<source dir> -DUI_SOURCES=<a.cpp,b.cpp> -P CheckWindowHeaders.cmake
file(GLOB headers ${ROOT}/platform/ui/*.h ${ROOT}/platform/grid/*.h ${ROOT}/*/windows/*.h)
string(REPLACE "," ";" sources "${UI_SOURCES}")
foreach(s ${sources})
  string(REGEX REPLACE "\\.cpp$" ".h" h "${ROOT}/platform/${s}")
  if(EXISTS ${h})
    list(APPEND headers ${h})
  endif()
endforeach()
list(REMOVE_DUPLICATES headers)
list(REMOVE_ITEM headers ${ROOT}/platform/ui/WindowsOnly.h)
set(missing)
foreach(h ${headers})
  file(STRINGS ${h} includes REGEX "^[ \t]*#[ \t]*include")
  set(first "")
  if(includes)
    list(GET includes 0 first)
  endif()
  if(NOT first MATCHES "^#include \"ui/WindowsOnly.h\"$")
    file(RELATIVE_PATH rel ${ROOT} ${h})
    list(APPEND missing ${rel})
  endif()
endforeach()
list(LENGTH headers n)
if(missing)
  string(REPLACE ";" "\n  " missing "${missing}")
  message(FATAL_ERROR "Window headers whose first include is not \"ui/WindowsOnly.h\":\n  ${missing}")
endif()
message(STATUS "${n} window headers refuse core targets")
