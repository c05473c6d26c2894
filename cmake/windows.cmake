# What the Windows build adds to the common one.

# Windows 10 and later; the wide (UTF-16) system calls are the ones named without A or W.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00
                        WINVER=0x0A00)

enable_language(RC)

# Gives a program its icon, version information and manifest (data/windows).
function(quorvane_windows_resources target description)
    set(QUORVANE_RC_NAME ${target})
    set(QUORVANE_RC_DESCRIPTION ${description})
    math(EXPR PROJECT_VERSION_MINOR "${PROJECT_VERSION_MINOR}") # "05" as 5
    set(QUORVANE_ICON_FILE ${PROJECT_SOURCE_DIR}/data/icons/quorvane.ico)
    set(QUORVANE_MANIFEST_FILE ${PROJECT_BINARY_DIR}/generated/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/data/windows/quorvane.manifest.in
                   ${QUORVANE_MANIFEST_FILE} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.rc.in
                   ${PROJECT_BINARY_DIR}/generated/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated/${target}.rc)
endfunction()

# The calculator's arithmetic: musl's libm in place of MinGW-w64's x87 functions, so that the
# answers are those of the Linux build (cmake/musl-libm/CMakeLists.txt tells why).
find_library(QUORVANE_MUSL_LIBM muslm REQUIRED)
add_library(quorvane_libm INTERFACE)
target_link_libraries(quorvane_libm INTERFACE ${QUORVANE_MUSL_LIBM})

# The folders of the libraries the programs load: the compiler's own and those of the builds
# in QUORVANE_WINDOWS_PREFIX.
set(quorvane_runtime_folders)
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(runtime_folder ${runtime_path} DIRECTORY)
    file(REAL_PATH ${runtime_folder} runtime_folder)
    list(APPEND quorvane_runtime_folders ${runtime_folder})
endforeach()
foreach(prefix ${QUORVANE_WINDOWS_PREFIX})
    list(APPEND quorvane_runtime_folders ${prefix}/bin)
endforeach()
list(REMOVE_DUPLICATES quorvane_runtime_folders)

if(CMAKE_CROSSCOMPILING)
    # The programs and the tests run under wine: the libraries they need are found where they
    # were built, through WINEPATH. Wine shows the Linux file system as drive Z:.
    function(quorvane_windows_path unix_path out)
        file(REAL_PATH ${unix_path} real_path)
        string(REPLACE "/" "\\" windows_path "Z:${real_path}")
        set(${out} ${windows_path} PARENT_SCOPE)
    endfunction()
    set(QUORVANE_WINEPATH)
    foreach(folder ${quorvane_runtime_folders})
        quorvane_windows_path(${folder} windows_folder)
        list(APPEND QUORVANE_WINEPATH ${windows_folder})
    endforeach()
    set(QUORVANE_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
    # Qt's offscreen platform on Windows reads its fonts from one folder: the faces the Linux
    # tests have (fonts-dejavu-core, fonts-liberation2), linked into one.
    set(font_folder ${PROJECT_BINARY_DIR}/fonts)
    file(MAKE_DIRECTORY ${font_folder})
    file(GLOB test_fonts /usr/share/fonts/truetype/dejavu/*.ttf
                         /usr/share/fonts/truetype/liberation2/*.ttf)
    foreach(font ${test_fonts})
        get_filename_component(name ${font} NAME)
        file(CREATE_LINK ${font} ${font_folder}/${name} SYMBOLIC)
    endforeach()
    quorvane_windows_path(${font_folder} QUORVANE_WINE_FONTS)
    find_program(QUORVANE_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
    find_program(QUORVANE_WINESERVER wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
    configure_file(cmake/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
    # The prefix is made once, while building: made at the first test, it would take longer
    # than CTest waits for a program to list its tests.
    add_custom_command(OUTPUT ${QUORVANE_WINEPREFIX}/.quorvane-ready
                       COMMAND ${PROJECT_BINARY_DIR}/wine-run cmd /c exit
                       COMMENT "Making the tests' wine prefix")
    add_custom_target(quorvane_wine_prefix ALL DEPENDS ${QUORVANE_WINEPREFIX}/.quorvane-ready)
    # A test program is asked for its tests when CTest runs, not each time it is linked.
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
