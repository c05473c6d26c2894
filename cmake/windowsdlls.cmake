# Run at install time (cmake/windowsdeploy.cmake): copies into FOLDER every library that the
# given programs and plugins load, and every library those load in turn, found in the build's
# library folders by the names the files import (read with objdump). Windows compares library
# names without regard to case; the folders here are on Linux, so the names are matched so too.
# Windows' own libraries are in none of the folders and stay out.
#   cmake -DOBJDUMP=... -DFILES=a;b -DFOLDERS=x;y -DFOLDER=dest -P windowsdlls.cmake
cmake_minimum_required(VERSION 3.25)
set(available)
foreach(folder ${FOLDERS})
    file(GLOB libraries ${folder}/*.dll)
    list(APPEND available ${libraries})
endforeach()

set(queue ${FILES})
set(found)
while(queue)
    list(POP_FRONT queue file)
    execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot read the imports of ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    foreach(import ${imports})
        string(REGEX REPLACE "DLL Name: " "" name "${import}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" wanted)
        foreach(library ${available})
            get_filename_component(library_name ${library} NAME)
            string(TOLOWER "${library_name}" library_name)
            if(library_name STREQUAL wanted AND NOT library IN_LIST found)
                list(APPEND found ${library})
                list(APPEND queue ${library})
            endif()
        endforeach()
    endforeach()
endwhile()
file(INSTALL ${found} DESTINATION ${FOLDER})
