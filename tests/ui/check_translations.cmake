# Runs lupdate over the window's and app/card's sources into a copy of a catalogue, as
# "update_translations" does, and fails when the copy holds an entry without its
# translation ("unfinished": a text new in the program) or one the program no longer has
# ("vanished"/"obsolete"). Run with -DLUPDATE=… -DSOURCE_DIR=… -DTS_FILE=… -DWORK_DIR=….
cmake_minimum_required(VERSION 3.25)
get_filename_component(name ${TS_FILE} NAME)
set(copy ${WORK_DIR}/${name})
file(MAKE_DIRECTORY ${WORK_DIR})
configure_file(${TS_FILE} ${copy} COPYONLY)
execute_process(
  COMMAND ${LUPDATE} -locations none -extensions cpp,h -I ${SOURCE_DIR} ${SOURCE_DIR}/app/ui
          ${SOURCE_DIR}/app/card -ts ${copy}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${result}):\n${output}")
endif()
file(READ ${copy} text)
# Each flagged entry is named by the last source text before its flag.
set(problems "")
foreach(kind unfinished vanished obsolete)
  set(rest "${text}")
  while(TRUE)
    string(FIND "${rest}" "<translation type=\"${kind}\"" at)
    if(at EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(FIND "${before}" "<source>" start REVERSE)
    string(SUBSTRING "${before}" ${start} -1 source)
    string(REGEX REPLACE "</source>.*" "" source "${source}")
    string(REPLACE "<source>" "" source "${source}")
    string(APPEND problems "  ${kind}: ${source}\n")
    math(EXPR next "${at} + 20")
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endwhile()
endforeach()
if(problems)
  message(FATAL_ERROR "${name} does not match the program's texts; run `ninja update_translations`, "
                      "translate the new texts and drop the ones the program no longer has:\n"
                      "${problems}")
endif()
message(STATUS "${name}: every text translated, none left over")
