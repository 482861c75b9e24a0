# Runs the help's picture generator twice into WORK_DIR and fails when the two runs differ in
# a byte, or when what it writes is not what the help folder HELP_DIR holds (a picture
# missing, left over or changed: `make assets` writes them). Run with -DGENERATOR=…
# -DHELP_DIR=… -DWORK_DIR=….
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
foreach(run first second)
  execute_process(COMMAND ${GENERATOR} ${WORK_DIR}/${run} RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed (${result}):\n${output}")
  endif()
endforeach()
file(GLOB written RELATIVE ${WORK_DIR}/first ${WORK_DIR}/first/*.png)
file(GLOB kept RELATIVE ${HELP_DIR} ${HELP_DIR}/*.png)
list(SORT written)
list(SORT kept)
if(NOT written STREQUAL kept)
  message(FATAL_ERROR "the generator writes\n  ${written}\nthe help folder holds\n  ${kept}\n"
                      "run `make assets`")
endif()
set(problems "")
foreach(picture ${written})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first/${picture}
                          ${WORK_DIR}/second/${picture} RESULT_VARIABLE differs)
  if(differs)
    string(APPEND problems "  ${picture}: two runs differ\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first/${picture}
                          ${HELP_DIR}/${picture} RESULT_VARIABLE differs)
  if(differs)
    string(APPEND problems "  ${picture}: not what the help folder holds (run `make assets`)\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "the help's pictures:\n${problems}")
endif()
list(LENGTH written count)
message(STATUS "${count} help pictures, written alike twice and as the help folder holds them")
