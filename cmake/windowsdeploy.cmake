# What a Windows install holds: both programs in one folder with every library they load, the
# Qt plugins for the screen and the native style, qt.conf so that Qt looks nowhere else, and
# the licences. `cmake --install build-windows --prefix FOLDER` fills FOLDER; scripts/windows
# packs it into the installer and the portable zip.

set(programs quorvane-cli)
if(QUORVANE_DESKTOP)
    list(APPEND programs quorvane)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION .)

get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core_dll} DIRECTORY)
get_filename_component(qt_prefix ${qt_bin} DIRECTORY)
set(plugins)
if(QUORVANE_DESKTOP)
    install(FILES ${qt_prefix}/plugins/platforms/qwindows.dll DESTINATION platforms)
    install(FILES ${qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
    # The about box's picture is a JPEG.
    install(FILES ${qt_prefix}/plugins/imageformats/qjpeg.dll DESTINATION imageformats)
    set(plugins ${qt_prefix}/plugins/platforms/qwindows.dll
                ${qt_prefix}/plugins/styles/qwindowsvistastyle.dll
                ${qt_prefix}/plugins/imageformats/qjpeg.dll)
endif()
# Every library the programs and the plugins load, beside the programs (cmake/windowsdlls.cmake).
set(loaders)
foreach(program ${programs})
    list(APPEND loaders $<TARGET_FILE:${program}>)
endforeach()
list(APPEND loaders ${plugins})
install(CODE "execute_process(COMMAND \${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP}
                  \"-DFILES=${loaders}\" \"-DFOLDERS=${quorvane_runtime_folders}\"
                  \"-DFOLDER=\${CMAKE_INSTALL_PREFIX}\"
                  -P ${PROJECT_SOURCE_DIR}/cmake/windowsdlls.cmake
                  COMMAND_ERROR_IS_FATAL ANY)")

file(WRITE ${PROJECT_BINARY_DIR}/generated/qt.conf "[Paths]\nPrefix = .\nPlugins = .\n")
install(FILES ${PROJECT_BINARY_DIR}/generated/qt.conf DESTINATION .)

install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES data/windows/THIRD-PARTY.txt DESTINATION .)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licences RENAME LGPL-3.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licences
        RENAME gcc-mingw-w64.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licences
        RENAME mingw-w64.txt)
get_filename_component(libm_prefix ${QUORVANE_MUSL_LIBM} DIRECTORY)
install(FILES ${libm_prefix}/../share/doc/musl/COPYRIGHT DESTINATION licences RENAME musl.txt)
