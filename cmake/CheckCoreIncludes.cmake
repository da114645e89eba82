cmake_minimum_required(VERSION 3.22)
# cmake -DSOURCE_DIR=src -DCORE_DIRS=a;b -DFORBIDDEN_DIRS=... -DALLOWED_DIRS=... [-DSTAMP=file] -P CheckCoreIncludes.cmake
# Run by the build before the core library is compiled (src/CMakeLists.txt).
# Fails when a core source (src/<core dir>, outside forms/) includes a header of QtWidgets or
# QtPrintSupport (by module path or by a header name only those modules have) or a header of
# the windows (forms/, app/), or when any source of a core subsystem, its forms included,
# includes a header of a subsystem that is not below it in the table of layers.

# The layers: each core subsystem and the subsystems it may use. The companion (cli) and the
# main window (app) sit on top and may use them all.
set(layer_platform messages)
set(layer_messages)
set(layer_chart platform messages)
set(layer_data platform messages)
set(layer_gedcom data platform messages)
set(layer_generate chart data platform messages)
set(layer_output chart platform messages)
set(layer_accessories chart output platform messages)
set(layer_edit chart output platform messages)
set(subsystems app cli edit platform messages chart data gedcom generate output accessories)
set(forbidden_names)
foreach(dir ${FORBIDDEN_DIRS})
  file(GLOB names RELATIVE ${dir} ${dir}/*)
  list(APPEND forbidden_names ${names})
endforeach()
foreach(dir ${ALLOWED_DIRS})
  file(GLOB names RELATIVE ${dir} ${dir}/*)
  if(names)
    list(REMOVE_ITEM forbidden_names ${names})
  endif()
endforeach()

set(failures)
foreach(core ${CORE_DIRS})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${core}/*.cpp ${SOURCE_DIR}/${core}/*.h ${SOURCE_DIR}/${core}/*.inc)
  foreach(f ${files})
    set(in_forms FALSE)
    if(f MATCHES "/forms/")
      set(in_forms TRUE)
    endif()
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(header ${CMAKE_MATCH_1})
      get_filename_component(name ${header} NAME)
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
      set(used "")
      if(header MATCHES "^([a-z]+)/")
        set(used ${CMAKE_MATCH_1})
      endif()
      if(used AND used IN_LIST subsystems AND NOT used STREQUAL core AND NOT used IN_LIST layer_${core})
        list(APPEND failures "src/${rel}: ${header} (${core} lies below ${used}; layers: cmake/CheckCoreIncludes.cmake)")
      elseif(NOT in_forms AND (header MATCHES "^Qt(Widgets|PrintSupport)(/|$)" OR header MATCHES "(^|/)forms/"
             OR (NOT header MATCHES "/" AND name IN_LIST forbidden_names)))
        list(APPEND failures "src/${rel}: ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The core library has no windows and its subsystems are layered, but these sources "
                      "include window headers or reach up a layer:\n  ${text}\n"
                      "Move the code that needs a window to a forms/ folder or src/app/, and code that "
                      "two layers share down to the lower one.")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
