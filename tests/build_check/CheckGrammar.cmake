cmake_minimum_required(VERSION 3.22)
# cmake -DPYTHON=python3 -DSCRIPT=make_grammar.py -DREFERENCE=dir -DEXPECTED=GED55.GMR -DOUTPUT=file -P CheckGrammar.cmake
# Regenerates the grammar file from the reference tables and compares it with the one kept in
# data/. Without the shared reference folder the check is skipped, or fails when
# ORRIMBER_REQUIRE_SHARED=1.
if(NOT EXISTS ${REFERENCE}/substructures.tsv)
  if("$ENV{ORRIMBER_REQUIRE_SHARED}" STREQUAL "1")
    message(FATAL_ERROR "The GEDCOM reference tables are missing: ${REFERENCE} (ORRIMBER_REQUIRE_SHARED=1)")
  endif()
  message("SKIPPED: the GEDCOM reference tables are not beside the checkout (${REFERENCE})")
  return()
endif()
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${REFERENCE} ${OUTPUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_grammar.py failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "data/GED55.GMR is not what make_grammar.py makes from the reference tables; "
                      "run: python3 src/gedcom/make_grammar.py ${REFERENCE} data/GED55.GMR")
endif()
