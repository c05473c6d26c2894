# Compiles a planted file that reaches up out of its layer twice: with the include directories
# its layer's target is built with, where the header it reaches for must not be found, and with
# the whole source tree as its root, where it compiles. So the build itself refuses the
# include, and for no other reason.
#
# cmake -DCOMPILER=c++ -DINCLUDES="dir|dir" -DSOURCE_ROOT=dir -DPLANTED=file -DHEADER=a/b.h
#       -P compileplanted.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
# The compiler's own words are read, so it speaks English whatever the locale of the run.
set(compiler ${CMAKE_COMMAND} -E env LC_ALL=C LANGUAGE= ${COMPILER})
set(flags -std=c++20 -fsyntax-only)
set(layerRoots)
foreach(folder IN LISTS includes)
    list(APPEND layerRoots -I${folder})
endforeach()

execute_process(COMMAND ${compiler} ${flags} ${layerRoots} ${PLANTED}
    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(result EQUAL 0)
    message(FATAL_ERROR "${PLANTED} compiled with its layer's include roots (${INCLUDES})")
endif()
string(REPLACE "." "\\." pattern "${HEADER}")
if(NOT errors MATCHES "${pattern}'?:? (No such file or directory|file not found)")
    message(FATAL_ERROR "${PLANTED} failed for another reason than ${HEADER}:\n${errors}")
endif()

execute_process(COMMAND ${compiler} ${flags} -I${SOURCE_ROOT} ${PLANTED}
    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PLANTED} does not compile with the whole tree either:\n${errors}")
endif()
message(STATUS "${PLANTED}: ${HEADER} not found from its layer, found from the whole tree")
