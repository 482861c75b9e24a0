# Runs lupdate over the window's and app/card's sources into a copy of a catalogue, as
# "update_translations" does, and fails when the copy holds an entry without its
# translation ("unfinished": a text new in the program) or one the program no longer has
# ("vanished"/"obsolete"). Run with -DLUPDATE=… -DSOURCE_DIR=… -DTS_FILE=… -DWORK_DIR=….
get_filename_component(name ${TS_FILE} NAME)
set(copy ${WORK_DIR}/${name})
file(MAKE_DIRECTORY ${WORK_DIR})
configure_file(${TS_FILE} ${copy} COPYONLY)
execute_process(
  COMMAND ${LUPDATE} -locations none -extensions cpp,h ${SOURCE_DIR}/app/ui ${SOURCE_DIR}/app/card
          -ts ${copy}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${result}):\n${output}")
endif()
file(READ ${copy} text)
set(problems "")
foreach(kind unfinished vanished obsolete)
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"${kind}\"" found "${text}")
  foreach(entry ${found})
    string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" source "${entry}")
    string(APPEND problems "  ${kind}: ${source}\n")
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "${name} is not complete; run `ninja update_translations`, translate, "
                      "and drop what the program no longer says:\n${problems}")
endif()
message(STATUS "${name}: every text translated, none left over")
