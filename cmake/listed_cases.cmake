# Registers each case of a test program that is not a GoogleTest executable as
# a CTest test of its own. The program prints its case names, one a line and
# without semicolons, when run with --list, and runs one case with --case NAME.
# The cases are read when CTest starts, so a new case needs no change here.
#   add_listed_cases(TARGET program PREFIX name. LABELS label... [ARGS arg...])
function(add_listed_cases)
  cmake_parse_arguments(CASES "" "TARGET;PREFIX" "LABELS;ARGS" ${ARGN})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${CASES_TARGET}_cases.cmake)
  file(GENERATE OUTPUT ${script} CONTENT "\
execute_process(COMMAND [==[$<TARGET_FILE:${CASES_TARGET}>]==] --list
                OUTPUT_VARIABLE names RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  add_test([==[${CASES_PREFIX}list]==] [==[$<TARGET_FILE:${CASES_TARGET}>]==] --list)
  return()
endif()
string(REPLACE \"\\n\" \";\" names \"\${names}\")
foreach(name IN LISTS names)
  if(name)
    add_test(\"${CASES_PREFIX}\${name}\" [==[$<TARGET_FILE:${CASES_TARGET}>]==] ${CASES_ARGS} --case \"\${name}\")
    set_tests_properties(\"${CASES_PREFIX}\${name}\" PROPERTIES LABELS \"${CASES_LABELS}\")
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
