# cmake -DCHECK=CheckCoreIncludes.cmake -DFIXTURES=dir -DFORBIDDEN_DIRS=... -P CheckLayers.cmake
# Runs the include check over a small tree with one source of each kind and compares the
# sources it names with those that break a rule.
execute_process(
  COMMAND ${CMAKE_COMMAND} "-DSOURCE_DIR=${FIXTURES}" "-DCORE_DIRS=platform;data;gedcom;generate"
          "-DFORBIDDEN_DIRS=${FORBIDDEN_DIRS}" "-DALLOWED_DIRS=${ALLOWED_DIRS}" -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that reaches up its layers:\n${text}")
endif()
foreach(expected
    "src/data/forms/ReachesUp.cpp: generate/LinkExpander.h"
    "src/data/Windowed.cpp: QtWidgets/QDialog"
    "src/platform/ReachesUp.h: chart/ChartState.h"
    "src/gedcom/ReachesAcross.cpp: output/PageSetup.h")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name \"${expected}\":\n${text}")
  endif()
endforeach()
foreach(fine "generate/Fine.cpp" "generate/forms/FineDialog.cpp")
  string(FIND "${text}" "src/${fine}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check named a source that keeps the rules (${fine}):\n${text}")
  endif()
endforeach()
