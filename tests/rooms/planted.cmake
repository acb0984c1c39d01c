# Proves a rule of direction.cmake: copies the room (and the rooms its rules
# name) into a scratch top, adds one source holding the planted line, and
# expects the check to fail there, naming the planted file.
#   -DROOM=window -DTOP=<project> -DSCRATCH=<folder> -DLINKS=<file> -DPLANT=<line>
file(REMOVE_RECURSE ${SCRATCH})
foreach(room ${ROOM} window desktop)
    file(COPY ${TOP}/${room} DESTINATION ${SCRATCH} FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp")
endforeach()
file(WRITE ${SCRATCH}/${ROOM}/planted.cpp "// planted\n${PLANT}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOM=${ROOM} -DTOP=${SCRATCH} -DLINKS=${LINKS}
                        -P ${CMAKE_CURRENT_LIST_DIR}/direction.cmake
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${SCRATCH})
if(status EQUAL 0)
    message(FATAL_ERROR "the check let this through in ${ROOM}/: ${PLANT}")
endif()
if(NOT out MATCHES "planted\\.cpp")
    message(FATAL_ERROR "the check failed, but not on the planted line: ${out}")
endif()
message(STATUS "refused, as it must be: ${PLANT}")
