# The layers, held by the build itself: each layer's target sees only its own folder and the
# folders of the layers below it. Its include root in the build tree holds a link to each of
# those folders and to nothing else, so an include of a folder above or beside, written
# <calculator/calculator.h> or "calculator/calculator.h", is not found and does not compile.
#
# What the roots cannot hold is checked by tests/layers/checklayers.py: an include written
# relative to the including file ("../calculator/calculator.h"), which the compiler looks up
# beside that file whatever the roots, and Qt in the layers below settings/.
#
# Where links cannot be made (Windows without the right to make them), a target takes the
# source folder as its root, and the layers rest on that check alone.

# quorvane_layer(TARGET FOLDER [BELOW...]): TARGET, built from FOLDER, includes from FOLDER and
# the BELOW folders only; so does what links TARGET, through that root.
function(quorvane_layer target folder)
    set(root ${PROJECT_BINARY_DIR}/layers/${folder})
    file(MAKE_DIRECTORY ${root})
    foreach(allowed IN ITEMS ${folder} ${ARGN})
        if(NOT IS_SYMLINK ${root}/${allowed})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${allowed} ${root}/${allowed} SYMBOLIC
                RESULT failed)
            if(failed)
                message(STATUS "${folder}/ has no include root of its own (${failed}): "
                               "tests/layers/checklayers.py alone holds the layers")
                set_property(GLOBAL PROPERTY QUORVANE_WITHOUT_LAYER_ROOTS TRUE)
                target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
                return()
            endif()
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
